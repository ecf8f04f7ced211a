#include "digest/md5_2.h"

#include "digest/md5_primitive.h"
#include "platform/stream.h"

#include <algorithm>
#include <cstring>

void HashStream(TStream* stream, THashProgress progress, TFileDigest& digest) {
    HashStream(stream, progress, digest, TNeverStop());
}

void HashStream(TStream* stream, THashProgress progress, TFileDigest& digest,
                const THashStop& stop) {
    if (stream == nullptr)
        return;
    alignas(64) std::uint8_t buffer[65536];
    std::int64_t chunkLength = std::min(stream->Size(), kHashChunkLength);
    MD5_CTX context;
    MD5Init(&context);
    stream->SetPosition(0);
    std::int32_t chunk = 0;
    while (stream->Position() < stream->Size()) {
        if (stop.StopRequested())
            throw EStopped();
        // A stream that shrank below its position since the last test gives a
        // negative length; reading nothing then is the same as reading 0 bytes.
        const auto length = static_cast<std::size_t>(std::max<std::int64_t>(chunkLength, 0));
        stream->ReadBuffer(buffer, length);
        MD5Update(&context, buffer, length);
        chunkLength = std::min(stream->Size() - stream->Position(), kHashChunkLength);
        ++chunk;
        progress(chunk, stream->Size(), stream->Position());
    }
    // Some files read as size 0 and still have content (the kernel makes it up as it is
    // read): when nothing was hashed, one read tells, and what comes is hashed to the end.
    if (chunk == 0)
        while (const std::size_t length = stream->Read(buffer, kHashChunkLength)) {
            MD5Update(&context, buffer, length);
            ++chunk;
            progress(chunk, stream->Size(), stream->Position());
            if (stop.StopRequested())
                throw EStopped();
        }
    MD5Final(&context);
    std::memcpy(digest.data(), context.digest, digest.size());
}

std::string BytesToHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(2 * count, '\0');
    for (std::size_t k = 0; k < count; ++k) {
        text[2 * k] = kDigits[bytes[k] / 16];
        text[2 * k + 1] = kDigits[bytes[k] % 16];
    }
    return text;
}

std::string DigestToHex(const TFileDigest& digest) {
    return BytesToHex(digest.data(), digest.size());
}

bool SameDigest(const TFileDigest& first, const TFileDigest& second) {
    return first == second;
}
