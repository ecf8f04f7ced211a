/*
 * Runs a stream through an MD5 digester and renders digests as lowercase hex; the overload without
 * a stop condition forwards to the other, so both share one path.
 */
#include "digest/md5_2.h"

#include "digest/stream_digest.h"

void HashStream(TStream* stream, THashProgress progress, TFileDigest& digest) {
    HashStream(stream, progress, digest, TNeverStop());
}

void HashStream(TStream* stream, THashProgress progress, TFileDigest& digest,
                const THashStop& stop) {
    if (stream == nullptr)
        return;
    const std::unique_ptr<TDigester> md5 = MakeDigester(TChecksumAlgorithm::MD5);
    FeedStream(*stream, progress, *md5, stop);
    // The only write to digest, so an exception from FeedStream skips it.
    md5->Finish(digest.data());
}

std::string BytesToHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(2 * count, '\0');
    for (std::size_t k = 0; k < count; ++k) {
        // High half first: 0xa7 gives index 10, 'a', then 7, '7'.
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
