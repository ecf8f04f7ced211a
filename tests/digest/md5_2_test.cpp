// The stream digest: RFC 1321 values, the chunking and progress contract checked
// against nettle's digest of the same bytes, failures, and the text form of a digest.
#include "digest/md5_2.h"
#include "memory_stream.h"
#include "nettle_md5.h"
#include "platform/errors.h"
#include "rfc1321_suite.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

using TProgressCall = std::tuple<std::int32_t, std::int64_t, std::int64_t>;
std::vector<TProgressCall> gCalls;

void RecordProgress(std::int32_t chunk, std::int64_t size, std::int64_t position) {
    gCalls.emplace_back(chunk, size, position);
}

std::string HexOf(const std::string& bytes) {
    TMemoryStream stream(bytes);
    TFileDigest digest{};
    HashStream(&stream, RecordProgress, digest);
    return DigestToHex(digest);
}

// A memory stream that runs an action before every read, to change under the reader.
class TChangingStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    std::function<void(std::string&)> beforeRead;
    void ReadBuffer(void* buffer, std::size_t count) override {
        if (beforeRead)
            beforeRead(bytes_);
        TMemoryStream::ReadBuffer(buffer, count);
    }
};

// A stream that says its size is 0 while it holds bytes, as files the kernel makes up
// while they are read do.
class TUnsizedStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    std::int64_t Size() override { return 0; }
};

} // namespace

TEST(HashStream, GivesTheRfc1321TestSuiteValues) {
    for (const auto& [message, hex] : kRfc1321Suite)
        EXPECT_EQ(HexOf(std::string(message)), hex) << message;
}

TEST(HashStream, ReadsInChunksOf65535BytesAndReportsEachOne) {
    const struct {
        std::size_t length;
        std::vector<TProgressCall> calls;
    } cases[] = {
        {0, {}},
        {1, {{1, 1, 1}}},
        {65534, {{1, 65534, 65534}}},
        {65535, {{1, 65535, 65535}}},
        {65536, {{1, 65536, 65535}, {2, 65536, 65536}}},
        {131070, {{1, 131070, 65535}, {2, 131070, 131070}}},
        {131071, {{1, 131071, 65535}, {2, 131071, 131070}, {3, 131071, 131071}}},
        {200000,
         {{1, 200000, 65535}, {2, 200000, 131070}, {3, 200000, 196605}, {4, 200000, 200000}}},
    };
    // Bytes that differ from chunk to chunk, so that a chunk hashed twice, skipped or
    // out of order changes the digest.
    std::string bytes(200000, '\0');
    for (std::size_t k = 0; k < bytes.size(); ++k)
        bytes[k] = static_cast<char>((k * 7 + k / 65535) & 0xFF);
    for (const auto& c : cases) {
        const std::string message = bytes.substr(0, c.length);
        gCalls.clear();
        EXPECT_EQ(HexOf(message), NettleHex(message)) << c.length;
        EXPECT_EQ(gCalls, c.calls) << c.length;
    }
}

TEST(HashStream, StartsFromTheBeginningWhereverThePositionStood) {
    TMemoryStream stream("abc");
    stream.SetPosition(3);
    TFileDigest digest{};
    HashStream(&stream, RecordProgress, digest);
    EXPECT_EQ(DigestToHex(digest), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(stream.Position(), 3);
}

TEST(HashStream, WithoutAStreamDoesNothing) {
    gCalls.clear();
    TFileDigest digest{};
    digest.fill(7);
    HashStream(nullptr, RecordProgress, digest);
    TFileDigest sevens;
    sevens.fill(7);
    EXPECT_EQ(digest, sevens);
    EXPECT_TRUE(gCalls.empty());
}

TEST(HashStream, ShortReadFailsAndLeavesTheDigestUntouched) {
    // The file is cut short inside the second chunk.
    TChangingStream stream(std::string(100000, 'x'));
    int reads = 0;
    stream.beforeRead = [&](std::string& bytes) {
        if (++reads == 2)
            bytes.resize(70000);
    };
    gCalls.clear();
    TFileDigest digest;
    digest.fill(9);
    EXPECT_THROW(HashStream(&stream, RecordProgress, digest), EReadError);
    TFileDigest nines;
    nines.fill(9);
    EXPECT_EQ(digest, nines);
    EXPECT_EQ(gCalls.size(), 1u);
}

TEST(HashStream, FileShrinkingToThePositionEndsWithoutError) {
    TChangingStream stream(std::string(200000, 'x'));
    int reads = 0;
    stream.beforeRead = [&](std::string& bytes) {
        if (++reads == 2)
            bytes.resize(65535 * 2);
    };
    gCalls.clear();
    TFileDigest digest{};
    HashStream(&stream, RecordProgress, digest);
    EXPECT_EQ(DigestToHex(digest), NettleHex(std::string(65535 * 2, 'x')));
}

TEST(HashStream, FileGrowingWhileHashedIsHashedUpToTheSizeSeenAtTheLastTest) {
    TChangingStream stream(std::string(65535, 'x'));
    int reads = 0;
    stream.beforeRead = [&](std::string& bytes) {
        if (++reads == 1)
            bytes.append(10, 'x'); // grows during the first read: one more chunk of 10
    };
    gCalls.clear();
    TFileDigest digest{};
    HashStream(&stream, RecordProgress, digest);
    const std::vector<TProgressCall> expected = {{1, 65545, 65535}, {2, 65545, 65545}};
    EXPECT_EQ(gCalls, expected);
    EXPECT_EQ(DigestToHex(digest), NettleHex(std::string(65545, 'x')));
}

TEST(HashStream, StreamWhoseSizeReadsZeroIsReadToItsEnd) {
    const struct {
        std::size_t length;
        std::vector<TProgressCall> calls; // the size reported stays 0
    } cases[] = {
        {0, {}},
        {3, {{1, 0, 3}}},
        {131071, {{1, 0, 65535}, {2, 0, 131070}, {3, 0, 131071}}},
    };
    for (const auto& c : cases) {
        const std::string bytes(c.length, 'a');
        const std::string expected = HexOf(bytes);
        TUnsizedStream stream(bytes);
        gCalls.clear();
        TFileDigest digest{};
        HashStream(&stream, RecordProgress, digest);
        EXPECT_EQ(DigestToHex(digest), expected) << c.length;
        EXPECT_EQ(gCalls, c.calls) << c.length;
    }
}

TEST(HashStream, AStopRequestEndsItBeforeTheNextChunk) {
    // A stop that is requested once the digest has reported this many chunks.
    class TStopAfter final : public THashStop {
    public:
        explicit TStopAfter(std::size_t chunks) : chunks_(chunks) {}
        bool StopRequested() const override { return gCalls.size() >= chunks_; }

    private:
        std::size_t chunks_;
    };
    const std::string bytes(3 * 65535, 's');
    for (const std::size_t stopAfter : {0u, 1u, 2u}) {
        SCOPED_TRACE(stopAfter);
        TMemoryStream stream(bytes);
        gCalls.clear();
        TFileDigest digest;
        digest.fill(9);
        EXPECT_THROW(HashStream(&stream, RecordProgress, digest, TStopAfter(stopAfter)), EStopped);
        EXPECT_EQ(gCalls.size(), stopAfter);
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(stopAfter * 65535));
        TFileDigest nines;
        nines.fill(9);
        EXPECT_EQ(digest, nines);
    }
    // A request after the last chunk comes too late to matter.
    TMemoryStream stream(bytes);
    gCalls.clear();
    TFileDigest digest{};
    HashStream(&stream, RecordProgress, digest, TStopAfter(3));
    EXPECT_EQ(DigestToHex(digest), HexOf(bytes));
    // A stream whose size reads 0, read on to its end, stops the same way.
    TUnsizedStream unsized(bytes);
    gCalls.clear();
    EXPECT_THROW(HashStream(&unsized, RecordProgress, digest, TStopAfter(1)), EStopped);
    EXPECT_EQ(gCalls.size(), 1u);
}

TEST(DigestText, IsLowerCaseHexHighNibbleFirst) {
    TFileDigest counting;
    for (int k = 0; k < 16; ++k)
        counting[k] = static_cast<std::uint8_t>(k);
    EXPECT_EQ(DigestToHex(counting), "000102030405060708090a0b0c0d0e0f");
    TFileDigest ones;
    ones.fill(255);
    EXPECT_EQ(DigestToHex(ones), std::string(32, 'f'));
    EXPECT_EQ(BytesToHex(ones.data(), 0), "");
    const std::uint8_t some[] = {0xa5, 0x0f};
    EXPECT_EQ(BytesToHex(some, 2), "a50f");
}

TEST(DigestText, SameDigestComparesEveryByte) {
    TFileDigest first;
    first.fill(1);
    TFileDigest second = first;
    EXPECT_TRUE(SameDigest(first, second));
    second[15] = 2;
    EXPECT_FALSE(SameDigest(first, second));
}
