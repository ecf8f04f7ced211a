#include "digest/stream_digest.h"

#include "platform/stream.h"

#include <algorithm>

void FeedStream(TStream& stream, THashProgress progress, TDigester& digester,
                const THashStop& stop) {
    alignas(64) std::uint8_t buffer[65536];
    std::int64_t chunkLength = std::min(stream.Size(), kHashChunkLength);
    stream.SetPosition(0);
    std::int32_t chunk = 0;
    while (stream.Position() < stream.Size()) {
        if (stop.StopRequested())
            throw EStopped();
        // A stream that shrank below its position since the last test gives a
        // negative length; reading nothing then is the same as reading 0 bytes.
        const auto length = static_cast<std::size_t>(std::max<std::int64_t>(chunkLength, 0));
        stream.ReadBuffer(buffer, length);
        digester.Update(buffer, length);
        chunkLength = std::min(stream.Size() - stream.Position(), kHashChunkLength);
        ++chunk;
        progress(chunk, stream.Size(), stream.Position());
    }
    // Some files read as size 0 and still have content (the kernel makes it up as it is
    // read): when nothing was hashed, one read tells, and what comes is hashed to the end.
    if (chunk == 0)
        while (const std::size_t length = stream.Read(buffer, kHashChunkLength)) {
            digester.Update(buffer, length);
            ++chunk;
            progress(chunk, stream.Size(), stream.Position());
            if (stop.StopRequested())
                throw EStopped();
        }
}

std::vector<std::uint8_t> StreamDigest(TChecksumAlgorithm algorithm, TStream& stream,
                                       THashProgress progress, const THashStop& stop) {
    const std::unique_ptr<TDigester> digester = MakeDigester(algorithm);
    FeedStream(stream, progress, *digester, stop);
    std::vector<std::uint8_t> digest(digester->DigestLength());
    digester->Finish(digest.data());
    return digest;
}
