#pragma once
// Hashes several messages at once, one in each lane of a multi-buffer MD5 kernel, for a
// thread that has many files to hash. The caller starts a message in a free lane and
// feeds it bytes as it reads them; Run hashes every lane in flight together until one of
// them has used up its bytes or is finished, so the caller can refill it or start the
// next message there. Messages of any lengths start and end at different times. Bytes
// are hashed where the caller keeps them: a lane needs no copy of its message.
//
//     TMD5LaneHasher hasher;
//     start a message in each free lane, and Feed it;
//     while a lane is in flight:
//         hasher.Run();
//         Feed each lane that NeedsBytes, Take each Finished lane (and refill it)

#include "digest/md5/md5_lane_choice.h"
#include "digest/md5_2.h"

#include <array>
#include <cstddef>
#include <cstdint>

class TMD5LaneHasher {
public:
    enum class TLaneState {
        Free,       // holds no message: Start may use it
        NeedsBytes, // waits for Feed
        Hashing,    // has bytes that Run has yet to hash
        Finished,   // its digest waits for Take
    };

    explicit TMD5LaneHasher(TMD5Lanes kernel = ActiveMD5Lanes());

    TMD5LaneHasher(const TMD5LaneHasher&) = delete;
    TMD5LaneHasher& operator=(const TMD5LaneHasher&) = delete;

    std::size_t Width() const { return width_; }
    TLaneState State(std::size_t lane) const { return lanes_[lane].state; }

    // Begins a message in a Free lane; it then NeedsBytes.
    void Start(std::size_t lane);

    // The message's next bytes, for a lane that NeedsBytes; last when they end it (they
    // may be empty then). The bytes must stay in place, unchanged, until the lane
    // NeedsBytes again or is Finished. Hashing is cheapest when every length but the last
    // is a multiple of 64.
    void Feed(std::size_t lane, const void* data, std::size_t length, bool last);

    // Hashes while every lane in flight is Hashing; returns at once when one NeedsBytes
    // or is Finished, and when no lane is in flight.
    void Run();

    // The digest of a Finished lane, which is then Free.
    TFileDigest Take(std::size_t lane);

    // Gives up the lane's message (its file could not be read, say); the lane is Free.
    void Drop(std::size_t lane);

private:
    // Whole blocks waiting in a lane, in order: a block completed from bytes carried over
    // from the previous Feed, the blocks in the caller's bytes, the final padding.
    struct TBlocks {
        const std::uint8_t* at = nullptr;
        std::size_t count = 0;
    };

    struct TLane {
        TLaneState state = TLaneState::Free;
        std::uint64_t length = 0; // bytes fed so far
        bool ended = false;
        std::array<TBlocks, 3> queue{};
        std::size_t queued = 0; // entries of queue in use
        std::size_t next = 0;   // the first entry not yet hashed
        // Bytes after the last whole block of the latest Feed, still in the caller's
        // buffer: carried once the queue is hashed (the carry block may be in it).
        const std::uint8_t* rest = nullptr;
        std::size_t restLength = 0;
        std::uint8_t carry[64];
        std::size_t carried = 0;
        std::uint8_t padding[128];
    };

    void Enqueue(TLane& lane, const std::uint8_t* at, std::size_t count);
    void Pad(TLane& lane, const std::uint8_t* rest, std::size_t restLength);
    // Moves a lane on by count blocks of its current queue entry.
    void Advance(TLane& lane, std::size_t count);
    void HashOneLane(std::size_t lane);
    std::uint32_t& Word(int word, std::size_t lane) { return state_[word * width_ + lane]; }

    TMD5LanesCompress compress_;
    std::size_t width_;
    std::array<TLane, kMD5MaxLanes> lanes_;
    alignas(64) std::uint32_t state_[4 * kMD5MaxLanes];
};
