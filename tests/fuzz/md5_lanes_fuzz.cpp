// The input describes 1 to 16 messages and how each is cut into pieces; the messages are
// hashed together in the lanes of every lane kernel this processor runs, fed piece by
// piece as the lanes ask, and each digest must be the single-stream MD5 of its message.
//
// Input: a byte of message count (1 to 16), then per message a length (two bytes) and a
// cut seed; the message bytes are drawn from the rest of the input, repeated as needed.
#include "digest/md5/md5_lane_hasher.h"
#include "digest/md5/md5_primitive.h"
#include "require.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct TMessage {
    std::vector<std::uint8_t> bytes;
    std::uint32_t cutSeed = 0;
    std::size_t fed = 0;
};

// The next piece's length, as the seed says: the rest, a few whole blocks, or 1 to 300
// bytes; empty only for the end of an empty message.
std::size_t NextPiece(TMessage& message) {
    message.cutSeed = message.cutSeed * 1103515245u + 12345u;
    const std::size_t rest = message.bytes.size() - message.fed;
    const std::uint32_t pick = message.cutSeed >> 8;
    switch (pick % 4) {
    case 0:
        return rest;
    case 1:
        return std::min(rest, std::size_t{64} * (pick / 4 % 5 + 1));
    default:
        return std::min(rest, std::size_t{pick / 4 % 300 + 1});
    }
}

TFileDigest SingleStream(const std::vector<std::uint8_t>& bytes) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, bytes.data(), bytes.size());
    MD5Final(&context);
    TFileDigest digest;
    std::memcpy(digest.data(), context.digest, digest.size());
    return digest;
}

void HashInLanes(TMD5Lanes kernel, std::vector<TMessage> messages) {
    TMD5LaneHasher hasher(kernel);
    const std::size_t width = hasher.Width();
    std::vector<std::size_t> inLane(width, SIZE_MAX);
    std::size_t next = 0;
    std::size_t done = 0;
    auto feed = [&](std::size_t lane) {
        TMessage& message = messages[inLane[lane]];
        const std::size_t piece = NextPiece(message);
        const bool last = message.fed + piece == message.bytes.size();
        hasher.Feed(lane, message.bytes.data() + message.fed, piece, last);
        message.fed += piece;
    };
    while (done < messages.size()) {
        for (std::size_t lane = 0; lane < width; ++lane) {
            if (hasher.State(lane) == TMD5LaneHasher::TLaneState::Free && next < messages.size()) {
                inLane[lane] = next++;
                hasher.Start(lane);
            }
            if (hasher.State(lane) == TMD5LaneHasher::TLaneState::NeedsBytes)
                feed(lane);
        }
        hasher.Run();
        for (std::size_t lane = 0; lane < width; ++lane)
            if (hasher.State(lane) == TMD5LaneHasher::TLaneState::Finished) {
                const TMessage& message = messages[inLane[lane]];
                Require(message.fed == message.bytes.size());
                Require(hasher.Take(lane) == SingleStream(message.bytes));
                ++done;
            }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::size_t count = data[0] % 16 + 1;
    const std::size_t header = 1 + 4 * count;
    if (size < header)
        return 0;
    const std::uint8_t* pool = data + header;
    const std::size_t poolSize = size - header;
    std::vector<TMessage> messages(count);
    std::size_t drawn = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint8_t* field = data + 1 + 4 * index;
        // Up to 320 bytes: five blocks, and every length on each side of the padding's
        // edges; short messages keep a run quick.
        const std::size_t length = (field[0] | field[1] << 8) % 321;
        messages[index].cutSeed = field[2] | field[3] << 8;
        std::vector<std::uint8_t>& bytes = messages[index].bytes;
        bytes.resize(length);
        // Copied in runs rather than byte by byte: the fuzzer traces every comparison here.
        for (std::size_t k = 0; poolSize != 0 && k < length;) {
            const std::size_t from = drawn % poolSize;
            const std::size_t run = std::min(length - k, poolSize - from);
            std::memcpy(bytes.data() + k, pool + from, run);
            k += run;
            drawn += run;
        }
    }
    for (TMD5Lanes kernel : {TMD5Lanes::Portable, TMD5Lanes::Avx2, TMD5Lanes::Avx512})
        if (MD5LanesRun(kernel))
            HashInLanes(kernel, messages);
    return 0;
}
