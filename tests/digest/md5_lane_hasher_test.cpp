// The multi-buffer hasher against nettle's MD5 as the reference, with each lane kernel
// forced in turn: messages of mixed lengths that start and end at different times, more
// messages than lanes, a message alone, pieces of any length fed from a buffer that is
// overwritten as soon as the lane asks for more, and lanes given up midway.
#include "digest/md5/md5_lane_choice.h"
#include "digest/md5/md5_lane_hasher.h"
#include "each_lane_kernel.h"
#include "nettle_md5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace {

using TMessage = std::vector<std::uint8_t>;
using TState = TMD5LaneHasher::TLaneState;

TMessage RandomMessage(std::size_t length, std::mt19937& random) {
    TMessage message(length);
    for (auto& byte : message)
        byte = static_cast<std::uint8_t>(random());
    return message;
}

// How the messages are cut into pieces.
enum class TPieces { Whole, Blocks, AnyLength };

// Feeds messages to the hasher as a reading thread would: every free lane takes the next
// message, each lane's pieces are copied into that lane's own buffer, which is scribbled
// over when the lane asks for more. Lanes listed in dropAt give up their message once it
// has been fed that many bytes. Returns the digests by message, zero for dropped ones.
class TFeeder {
public:
    TFeeder(TMD5LaneHasher& hasher, const std::vector<TMessage>& messages, TPieces pieces,
            std::mt19937& random)
        : hasher_(hasher), messages_(messages), pieces_(pieces), random_(random),
          lanes_(hasher.Width()), digests_(messages.size()) {
        for (std::size_t k = 0; k < messages.size(); ++k)
            waiting_.push_back(k);
    }

    std::vector<TFileDigest> Run(std::size_t dropMessage = SIZE_MAX, std::size_t dropAfter = 0) {
        dropMessage_ = dropMessage;
        dropAfter_ = dropAfter;
        for (std::size_t lane = 0; lane < lanes_.size(); ++lane)
            StartNext(lane);
        while (std::any_of(lanes_.begin(), lanes_.end(), [](const TLane& l) { return l.busy; })) {
            hasher_.Run();
            for (std::size_t lane = 0; lane < lanes_.size(); ++lane) {
                if (hasher_.State(lane) == TState::Finished) {
                    digests_[lanes_[lane].message] = hasher_.Take(lane);
                    lanes_[lane].busy = false;
                    StartNext(lane);
                } else if (hasher_.State(lane) == TState::NeedsBytes) {
                    FeedNext(lane);
                }
            }
        }
        return digests_;
    }

private:
    struct TLane {
        bool busy = false;
        std::size_t message = 0;
        std::size_t fed = 0;
        TMessage buffer;
    };

    void StartNext(std::size_t lane) {
        if (waiting_.empty())
            return;
        lanes_[lane] = {true, waiting_.front(), 0, {}};
        waiting_.pop_front();
        hasher_.Start(lane);
        FeedNext(lane);
    }

    void FeedNext(std::size_t lane) {
        TLane& state = lanes_[lane];
        std::fill(state.buffer.begin(), state.buffer.end(), 0xa5);
        const TMessage& message = messages_[state.message];
        if (state.message == dropMessage_ && state.fed >= dropAfter_) {
            hasher_.Drop(lane);
            state.busy = false;
            StartNext(lane);
            return;
        }
        const std::size_t left = message.size() - state.fed;
        std::size_t length = left;
        if (pieces_ == TPieces::Blocks)
            length =
                std::min(left, 64 * std::uniform_int_distribution<std::size_t>(1, 1100)(random_));
        else if (pieces_ == TPieces::AnyLength)
            length = std::min(left, std::uniform_int_distribution<std::size_t>(0, 70000)(random_) >>
                                        (random_() % 12));
        state.buffer.assign(message.begin() + static_cast<std::ptrdiff_t>(state.fed),
                            message.begin() + static_cast<std::ptrdiff_t>(state.fed + length));
        state.fed += length;
        // A reader learns of the end with the last bytes, or by a read that gives none.
        const bool last = state.fed == message.size() && (length > 0 || random_() % 2 == 0);
        hasher_.Feed(lane, state.buffer.data(), length, last);
    }

    TMD5LaneHasher& hasher_;
    const std::vector<TMessage>& messages_;
    TPieces pieces_;
    std::mt19937& random_;
    std::vector<TLane> lanes_;
    std::deque<std::size_t> waiting_;
    std::vector<TFileDigest> digests_;
    std::size_t dropMessage_ = SIZE_MAX;
    std::size_t dropAfter_ = 0;
};

class MD5LaneHasher : public TEachLaneKernelTest {
protected:
    // The lengths that sit at the edges of the padding and of a page, and random ones.
    std::vector<TMessage> MixedMessages(std::size_t count) {
        const std::size_t edges[] = {0, 1, 55, 56, 63, 64, 65, 119, 120, 4095, 4096};
        std::vector<TMessage> messages;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t length =
                k < std::size(edges) ? edges[k]
                : k % 3 == 0 ? std::uniform_int_distribution<std::size_t>(0, 1 << 20)(random_)
                             : std::uniform_int_distribution<std::size_t>(0, 20000)(random_);
            messages.push_back(RandomMessage(length, random_));
        }
        std::shuffle(messages.begin(), messages.end(), random_);
        return messages;
    }

    void ExpectReferenceDigests(const std::vector<TMessage>& messages,
                                const std::vector<TFileDigest>& digests) {
        for (std::size_t k = 0; k < messages.size(); ++k)
            EXPECT_EQ(DigestToHex(digests[k]), NettleHex(messages[k].data(), messages[k].size()))
                << "message " << k << " of " << messages[k].size() << " bytes";
    }

    std::mt19937 random_{20261216};
};

} // namespace

TEST_P(MD5LaneHasher, HashesMoreMessagesOfMixedLengthsThanLanesInAnyPieces) {
    TMD5LaneHasher hasher(GetParam());
    const std::vector<TMessage> messages = MixedMessages(3 * hasher.Width() + 7);
    for (TPieces pieces : {TPieces::Whole, TPieces::Blocks, TPieces::AnyLength}) {
        SCOPED_TRACE(static_cast<int>(pieces));
        ExpectReferenceDigests(messages, TFeeder(hasher, messages, pieces, random_).Run());
    }
}

TEST_P(MD5LaneHasher, HashesAMessageAloneAndFewerMessagesThanLanes) {
    TMD5LaneHasher hasher(GetParam());
    for (std::size_t length : {0, 1, 55, 56, 64, 65, 4096, 300000}) {
        const std::vector<TMessage> alone = {RandomMessage(length, random_)};
        ExpectReferenceDigests(alone, TFeeder(hasher, alone, TPieces::AnyLength, random_).Run());
    }
    const std::vector<TMessage> few = MixedMessages(hasher.Width() - 1);
    ExpectReferenceDigests(few, TFeeder(hasher, few, TPieces::Blocks, random_).Run());
}

TEST_P(MD5LaneHasher, LeavesTheOtherLanesRightWhenOneGivesUpItsMessage) {
    TMD5LaneHasher hasher(GetParam());
    std::vector<TMessage> messages = MixedMessages(2 * hasher.Width() + 3);
    const std::size_t dropped = hasher.Width() / 2;
    messages.insert(messages.begin() + static_cast<std::ptrdiff_t>(dropped),
                    RandomMessage(300000, random_));
    // Given up when it asks for its second piece.
    std::vector<TFileDigest> digests =
        TFeeder(hasher, messages, TPieces::Blocks, random_).Run(dropped, 1);
    EXPECT_EQ(digests[dropped], TFileDigest{});
    messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(dropped));
    digests.erase(digests.begin() + static_cast<std::ptrdiff_t>(dropped));
    ExpectReferenceDigests(messages, digests);
}

INSTANTIATE_TEST_SUITE_P(EachLaneKernel, MD5LaneHasher, kEachLaneKernel, LaneKernelName);

TEST(MD5LaneHasherUse, RefusesMisuseOfALane) {
    TMD5LaneHasher hasher;
    EXPECT_THROW(hasher.Feed(0, "x", 1, true), std::logic_error);
    hasher.Start(0);
    EXPECT_THROW(hasher.Start(0), std::logic_error);
    EXPECT_THROW(hasher.Take(0), std::logic_error);
    hasher.Feed(0, "abc", 3, true);
    EXPECT_THROW(hasher.Feed(0, "x", 1, true), std::logic_error);
    hasher.Run();
    EXPECT_EQ(DigestToHex(hasher.Take(0)), "900150983cd24fb0d6963f7d28e17f72");
}
