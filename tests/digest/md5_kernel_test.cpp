// The MD5 primitive against nettle's MD5 as the reference, with each kernel forced in
// turn: RFC 1321 values, every short length whole and split across updates, long
// messages at unaligned addresses fed in pieces of random length and in the chunks
// HashStream reads.
#include "digest/md5/md5_kernel_choice.h"
#include "digest/md5/md5_primitive.h"
#include "digest/md5_2.h"
#include "nettle_md5.h"
#include "rfc1321_suite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::string ReferenceHex(const std::uint8_t* bytes, std::size_t length) {
    return NettleHex(bytes, length);
}

// Feeds the bytes in pieces that end at the given cuts (ascending, within the length).
std::string OurHex(const std::uint8_t* bytes, std::size_t length,
                   const std::vector<std::size_t>& cuts = {}) {
    MD5_CTX context;
    MD5Init(&context);
    std::size_t done = 0;
    // Equal cuts, or a cut at 0, give an update of no bytes, which must change nothing: cuts 3, 3,
    // 8 in 10 bytes make updates of 3, 0, 5 and 2.
    for (std::size_t cut : cuts) {
        MD5Update(&context, bytes + done, cut - done);
        done = cut;
    }
    MD5Update(&context, bytes + done, length - done);
    MD5Final(&context);
    // MD5Final leaves the result in the context itself, so it is read from there.
    return BytesToHex(context.digest, sizeof context.digest);
}

// The generator is shared by reference, so each call goes on where the last draw ended; adding or
// moving a call changes all data drawn after it.
std::vector<std::uint8_t> RandomBytes(std::size_t count, std::mt19937& random) {
    std::vector<std::uint8_t> bytes(count);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random());
    return bytes;
}

std::vector<std::size_t> RandomCuts(std::size_t length, int count, std::mt19937& random) {
    std::vector<std::size_t> cuts;
    // Both bounds are included and cuts may coincide, so empty pieces at the start, in the middle
    // and at the end do occur.
    for (int k = 0; k < count; ++k)
        cuts.push_back(std::uniform_int_distribution<std::size_t>(0, length)(random));
    // OurHex subtracts each cut from the next; out of order, the unsigned difference would wrap
    // round to a huge length.
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// The kernel in use is shared by the whole process, so each test notes it, forces its own in SetUp
// and puts the old one back in TearDown, which runs after a skip too.
class MD5Kernel : public ::testing::TestWithParam<TMD5Kernel> {
protected:
    void SetUp() override {
        if (!MD5KernelRuns(GetParam()))
            GTEST_SKIP() << "this processor cannot run the " << MD5KernelName(GetParam())
                         << " kernel (it needs AVX-512F and AVX-512VL)";
        // A fatal failure here keeps the test body from running, and passing, with some other
        // kernel.
        ASSERT_TRUE(UseMD5Kernel(GetParam()));
    }
    void TearDown() override { UseMD5Kernel(previousKernel_); }

    // Set when the fixture is constructed, which is before SetUp changes the kernel.
    TMD5Kernel previousKernel_ = ActiveMD5Kernel();
    // A fixed seed in a fixture built anew for each test: both kernels get the same messages,
    // whatever ran before.
    std::mt19937 random_{20261215};
};

} // namespace

TEST_P(MD5Kernel, GivesTheRfc1321TestSuiteValues) {
    for (const auto& [message, hex] : kRfc1321Suite) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(message.data());
        EXPECT_EQ(OurHex(bytes, message.size()), hex) << message;
        // The reference is held to the published values as well, since the tests below rely on it
        // alone.
        EXPECT_EQ(ReferenceHex(bytes, message.size()), hex) << message;
    }
}

TEST_P(MD5Kernel, MatchesTheReferenceForEveryLengthUpTo3000WholeAndSplit) {
    const std::vector<std::uint8_t> bytes = RandomBytes(3000, random_);
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        const std::string expected = ReferenceHex(bytes.data(), length);
        ASSERT_EQ(OurHex(bytes.data(), length), expected) << "length " << length;
        // One to four cuts, so two to five pieces, some perhaps empty.
        const auto cuts = RandomCuts(length, 1 + static_cast<int>(length % 4), random_);
        ASSERT_EQ(OurHex(bytes.data(), length, cuts), expected) << "length " << length << " split";
    }
}

TEST_P(MD5Kernel, MatchesTheReferenceForLongMessagesAtUnalignedAddresses) {
    // The 64 spare bytes make room for the offset: at most 63 + 2^20 bytes are reached.
    const std::vector<std::uint8_t> bytes = RandomBytes((1 << 20) + 64, random_);
    for (int run = 0; run < 24; ++run) {
        const std::size_t offset = random_() % 64;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(0, 1 << 20)(random_);
        const std::uint8_t* start = bytes.data() + offset;
        const std::string expected = ReferenceHex(start, length);
        EXPECT_EQ(OurHex(start, length), expected) << "offset " << offset << " length " << length;
        EXPECT_EQ(OurHex(start, length, RandomCuts(length, 1 + run % 40, random_)), expected)
            << "offset " << offset << " length " << length << " split";
    }
}

TEST_P(MD5Kernel, MatchesTheReferenceInTheChunksHashStreamReads) {
    const std::vector<std::uint8_t> bytes = RandomBytes(3 * kHashChunkLength + 4097, random_);
    for (std::size_t length :
         {std::size_t{4095}, std::size_t{4096}, std::size_t{4159}, std::size_t{32768},
          std::size_t{65535}, std::size_t{65536}, std::size_t{131071}, bytes.size()}) {
        std::vector<std::size_t> cuts;
        // The strict comparison leaves no empty piece at the end: with chunks of 65535, a length
        // of 65535 has no cut and 131071 is cut at 65535 and 131070. As 65535 is 1023 blocks of 64
        // and 63 bytes, the second chunk starts inside a block.
        for (std::size_t cut = kHashChunkLength; cut < length; cut += kHashChunkLength)
            cuts.push_back(cut);
        EXPECT_EQ(OurHex(bytes.data(), length, cuts), ReferenceHex(bytes.data(), length))
            << "length " << length;
    }
}

TEST_P(MD5Kernel, KeepsInterleavedContextsApart) {
    // A second context used between the first one's updates, as a hash started from a
    // progress callback would.
    const std::vector<std::uint8_t> first = RandomBytes(4 * 65536, random_);
    const std::vector<std::uint8_t> second = RandomBytes(4 * 65536, random_);
    MD5_CTX one;
    MD5_CTX two;
    MD5Init(&one);
    MD5Init(&two);
    // 65536 bytes are 1024 whole blocks, so what has to stay apart between updates is the running
    // state and the length, not a partly filled block.
    for (std::size_t at = 0; at < first.size(); at += 65536) {
        MD5Update(&one, first.data() + at, 65536);
        MD5Update(&two, second.data() + at, 65536);
    }
    MD5Final(&one);
    MD5Final(&two);
    EXPECT_EQ(BytesToHex(one.digest, 16), ReferenceHex(first.data(), first.size()));
    EXPECT_EQ(BytesToHex(two.digest, 16), ReferenceHex(second.data(), second.size()));
}

// Both kernels are listed on every machine; SetUp skips one the processor cannot run, so the
// report shows it as skipped.
INSTANTIATE_TEST_SUITE_P(EachKernel, MD5Kernel,
                         ::testing::Values(TMD5Kernel::Scalar, TMD5Kernel::Avx512),
                         [](const auto& info) { return std::string(MD5KernelName(info.param)); });
