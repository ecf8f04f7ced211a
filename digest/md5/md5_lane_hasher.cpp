/*
 * Takes each message through a small state machine: Feed only splits the bytes into queued runs of
 * whole blocks and a remainder under 64 bytes, and Run does the hashing. Each round of Run
 * compresses as many blocks as the shortest current run holds, in all lanes together. Advance then
 * moves each lane on and decides whether it needs bytes or is finished. Start, Feed and Take throw
 * std::logic_error when the lane is in the wrong state.
 */
#include "digest/md5/md5_lane_hasher.h"

#include "digest/md5/md5_kernels.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

constexpr std::uint32_t kInitialState[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

void Expect(bool condition, const char* what) {
    if (!condition)
        throw std::logic_error(what);
}

// memcpy for pieces that may be empty: an empty piece may come without any buffer (a
// null pointer), which memcpy must not be given even for no bytes.
void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t count) {
    if (count > 0)
        std::memcpy(to, from, count);
}

} // namespace

TMD5LaneHasher::TMD5LaneHasher(TMD5Lanes kernel)
    : compress_(MD5LanesCompress(kernel)), width_(MD5LaneCount(kernel)) {}

void TMD5LaneHasher::Start(std::size_t index) {
    Expect(lanes_[index].state == TLaneState::Free, "MD5 lane started while in use");
    // Resets the queue and the carried count, which a dropped message may have left in use.
    lanes_[index] = TLane();
    lanes_[index].state = TLaneState::NeedsBytes;
    for (int word = 0; word < 4; ++word)
        Word(word, index) = kInitialState[word];
}

void TMD5LaneHasher::Feed(std::size_t index, const void* data, std::size_t length, bool last) {
    TLane& lane = lanes_[index];
    Expect(lane.state == TLaneState::NeedsBytes, "MD5 lane fed while it needs no bytes");
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Counted before the splitting below reduces length, as Pad needs the size of the whole
    // message.
    lane.length += length;
    if (lane.carried > 0) {
        // With 40 bytes carried and 100 fed, take is 24: the carry block fills and is queued, and
        // the 76 bytes left give one whole block and a rest of 12.
        const std::size_t take = std::min(64 - lane.carried, length);
        CopyBytes(lane.carry + lane.carried, bytes, take);
        lane.carried += take;
        bytes += take;
        length -= take;
        if (lane.carried == 64) {
            Enqueue(lane, lane.carry, 1);
            lane.carried = 0;
        }
    }
    Enqueue(lane, bytes, length / 64);
    bytes += length / 64 * 64;
    length %= 64;
    if (last) {
        lane.ended = true;
        if (lane.carried > 0) // then length is 0
            Pad(lane, lane.carry, lane.carried);
        else
            Pad(lane, bytes, length);
    } else if (lane.queued == 0) { // the carry block is not queued: the rest joins it now
        CopyBytes(lane.carry + lane.carried, bytes, length);
        lane.carried += length;
    } else {
        // The queue may hold the carry block itself, so copying into carry now could overwrite
        // bytes not yet hashed; Advance copies the rest once the queue is used up.
        lane.rest = bytes;
        lane.restLength = length;
    }
    // A piece that completes no block leaves the queue empty, and the lane goes on asking for
    // bytes.
    lane.state = lane.queued > 0 ? TLaneState::Hashing : TLaneState::NeedsBytes;
}

void TMD5LaneHasher::Run() {
    for (;;) {
        std::size_t inFlight = 0;
        std::size_t some = 0;
        std::size_t count = std::numeric_limits<std::size_t>::max();
        for (std::size_t index = 0; index < width_; ++index) {
            const TLane& lane = lanes_[index];
            if (lane.state == TLaneState::Free)
                continue;
            // One lane waiting for the caller stops them all: Run does nothing more until that
            // lane is dealt with.
            if (lane.state != TLaneState::Hashing)
                return;
            ++inFlight;
            some = index;
            // The longest run every lane can take: with entries of 10 and 3 blocks, 3 are hashed
            // and the first lane keeps 7.
            count = std::min(count, lane.queue[lane.next].count);
        }
        if (inFlight == 0)
            return;
        if (inFlight == 1) {
            // One message gains nothing from lanes; the single-stream kernel is faster.
            HashOneLane(some);
            continue;
        }
        // Lanes without a message hash some lane's blocks too, and their state is ignored.
        const std::uint8_t* blocks[kMD5MaxLanes];
        // This lane is in flight, so its entry holds at least count blocks for the idle lanes to
        // read.
        const std::uint8_t* filler = lanes_[some].queue[lanes_[some].next].at;
        for (std::size_t index = 0; index < width_; ++index) {
            const TLane& lane = lanes_[index];
            blocks[index] = lane.state == TLaneState::Hashing ? lane.queue[lane.next].at : filler;
        }
        compress_(state_, blocks, count);
        bool settled = false;
        for (std::size_t index = 0; index < width_; ++index) {
            TLane& lane = lanes_[index];
            if (lane.state != TLaneState::Hashing)
                continue;
            Advance(lane, count);
            settled = settled || lane.state != TLaneState::Hashing;
        }
        if (settled)
            return;
    }
}

TFileDigest TMD5LaneHasher::Take(std::size_t index) {
    Expect(lanes_[index].state == TLaneState::Finished, "MD5 lane taken before it finished");
    TFileDigest digest;
    // Each word is written low byte first: byte 5 of the digest is word 1 shifted right by 8.
    for (std::size_t k = 0; k < digest.size(); ++k)
        digest[k] =
            static_cast<std::uint8_t>(Word(static_cast<int>(k / 4), index) >> (8 * (k % 4)));
    lanes_[index].state = TLaneState::Free;
    return digest;
}

void TMD5LaneHasher::Drop(std::size_t index) {
    lanes_[index].state = TLaneState::Free;
}

void TMD5LaneHasher::Enqueue(TLane& lane, const std::uint8_t* at, std::size_t count) {
    // An empty entry would make the minimum in Run 0, and its loop would make no progress.
    if (count > 0)
        lane.queue[lane.queued++] = {at, count};
}

void TMD5LaneHasher::Pad(TLane& lane, const std::uint8_t* rest, std::size_t restLength) {
    // The 0x80 byte and the 8-byte length must follow the rest: 55 bytes fill one block exactly,
    // 56 need a second.
    const std::size_t blocks = restLength < 56 ? 1 : 2;
    CopyBytes(lane.padding, rest, restLength);
    lane.padding[restLength] = 0x80;
    std::memset(lane.padding + restLength + 1, 0, 64 * blocks - 8 - restLength - 1);
    const std::uint64_t bits = lane.length * 8;
    for (int k = 0; k < 8; ++k)
        lane.padding[64 * blocks - 8 + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    Enqueue(lane, lane.padding, blocks);
}

void TMD5LaneHasher::Advance(TLane& lane, std::size_t count) {
    TBlocks& current = lane.queue[lane.next];
    current.at += 64 * count;
    current.count -= count;
    if (current.count > 0)
        return;
    if (++lane.next < lane.queued)
        return;
    lane.queued = 0;
    lane.next = 0;
    if (lane.ended) {
        lane.state = TLaneState::Finished;
        return;
    }
    // The whole queue is hashed, so carry is free to be overwritten. The rest is read from the
    // caller's buffer only here, which is why that buffer must last until the state changes.
    CopyBytes(lane.carry, lane.rest, lane.restLength);
    lane.carried = lane.restLength;
    lane.rest = nullptr;
    lane.restLength = 0;
    lane.state = TLaneState::NeedsBytes;
}

void TMD5LaneHasher::HashOneLane(std::size_t index) {
    TLane& lane = lanes_[index];
    const TBlocks& current = lane.queue[lane.next];
    std::uint32_t state[4];
    // One lane's words lie width_ apart in state_, while the single-stream kernel takes them side
    // by side.
    for (int word = 0; word < 4; ++word)
        state[word] = Word(word, index);
    ActiveMD5Compress()(state, current.at, current.count);
    for (int word = 0; word < 4; ++word)
        Word(word, index) = state[word];
    Advance(lane, current.count);
}
