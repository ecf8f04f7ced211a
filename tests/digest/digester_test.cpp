// Every algorithm behind the common interface, against references the program does not
// use: nettle for MD5, SHA-1 and SHA-2 at lengths around their block sizes, RFC 7693 and
// this machine's b2sum for BLAKE2b, published values for CRC-32; and a stream's digest
// through the chunks and progress of HashStream.
#include "digest/digester.h"
#include "digest/md5_2.h"
#include "digest/stream_digest.h"
#include "memory_stream.h"
#include "nettle_md5.h"
#include "nettle_sha.h"
#include "no_progress.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

namespace {

// Digest lengths differ by algorithm, so the text follows the vector's own size: the 4 bytes of a
// CRC-32 give 8 digits, the 64 of a SHA-512 give 128.
std::string Hex(const std::vector<std::uint8_t>& digest) {
    return BytesToHex(digest.data(), digest.size());
}

// The same length and seed give the same bytes on every run, so a failure can be repeated. Each
// byte takes one draw, of which only the low 8 bits are kept.
std::string RandomBytes(std::size_t length, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(length, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// Lengths on both sides of the 64- and 128-byte blocks, their padding limits, and of
// HashStream's chunk.
constexpr std::size_t kLengths[] = {0,   1,   55,  56,  63,  64,   65,    111,   112,   119,
                                    127, 128, 129, 255, 256, 1000, 65535, 65536, 65537, 200000};

// The digest of bytes fed in uneven pieces, so that pieces cross block ends.
std::vector<std::uint8_t> PiecewiseDigest(TChecksumAlgorithm algorithm, const std::string& bytes) {
    // There is no Start before the first Update: what MakeDigester returns must be ready for its
    // first message.
    const std::unique_ptr<TDigester> digester = MakeDigester(algorithm);
    // The pieces are 1, 4, 13, 40, 121, 167, 108 bytes and so on: tripled, reduced modulo 197,
    // plus 1, so never 0, which would stall the loop. The step moves on by the old piece before it
    // works out the next; the other way round, bytes would be skipped or repeated. An empty
    // message gets no Update at all, only Finish.
    for (std::size_t at = 0, piece = 1; at < bytes.size(); at += piece, piece = piece * 3 % 197 + 1)
        digester->Update(bytes.data() + at, std::min(piece, bytes.size() - at));
    // Finish gets a bare pointer and no size, so the buffer must have DigestLength bytes
    // beforehand.
    std::vector<std::uint8_t> digest(digester->DigestLength());
    digester->Finish(digest.data());
    return digest;
}

// What a command prints for a file, up to the first blank.
std::string ToolSum(const std::string& tool, const std::string& path) {
    // The shell splits the command, so tool may carry options ("b2sum -l 256"), while the quotes
    // keep a path with blanks in one argument.
    std::FILE* pipe = ::popen((tool + " '" + path + "'").c_str(), "r");
    if (pipe == nullptr)
        return {};
    char text[512] = {};
    // A command the shell cannot find prints nothing on standard output, so the read fails and the
    // result is empty, which the callers take as not installed. The longest sum they ask for has
    // 128 digits, so a line cut off at the buffer's end still holds it whole.
    const bool read = std::fgets(text, sizeof text, pipe) != nullptr;
    ::pclose(pipe);
    const std::string line = read ? text : "";
    return line.substr(0, line.find(' '));
}

} // namespace

TEST(Digester, NamesAndLengthsOfEveryAlgorithm) {
    const struct {
        TChecksumAlgorithm algorithm;
        const char* name;
        // In bytes, half the digits of the written sum: 28 for SHA-224, whose sums have 56 digits.
        std::size_t length;
    } cases[] = {
        {TChecksumAlgorithm::MD5, "MD5", 16},
        {TChecksumAlgorithm::SHA1, "SHA-1", 20},
        {TChecksumAlgorithm::SHA224, "SHA-224", 28},
        {TChecksumAlgorithm::SHA256, "SHA-256", 32},
        {TChecksumAlgorithm::SHA384, "SHA-384", 48},
        {TChecksumAlgorithm::SHA512, "SHA-512", 64},
        {TChecksumAlgorithm::BLAKE2b512, "BLAKE2b-512", 64},
        {TChecksumAlgorithm::CRC32, "CRC-32", 4},
    };
    for (const auto& each : cases) {
        const std::unique_ptr<TDigester> digester = MakeDigester(each.algorithm);
        EXPECT_EQ(digester->Name(), each.name);
        EXPECT_EQ(digester->DigestLength(), each.length) << each.name;
        EXPECT_EQ(digester->Algorithm(), each.algorithm);
    }
}

TEST(Digester, MD5AndShaMatchNettleAroundBlockSizes) {
    // MD5 is not in this list because its reference comes from another helper, NettleHex; it is
    // compared on its own in the loop, and only whole.
    const TChecksumAlgorithm algorithms[] = {
        TChecksumAlgorithm::SHA1,   TChecksumAlgorithm::SHA224, TChecksumAlgorithm::SHA256,
        TChecksumAlgorithm::SHA384, TChecksumAlgorithm::SHA512,
    };
    // The lengths matter for the padding, a 1 byte and a bit count of 8 bytes for SHA-256 or 16
    // for SHA-512: 55 + 1 + 8 fills one 64-byte block and 56 needs a second; 111 + 1 + 16 fills
    // one 128-byte block and 112 needs a second.
    for (const std::size_t length : kLengths) {
        const std::string bytes = RandomBytes(length, static_cast<unsigned>(length));
        EXPECT_EQ(Hex(DigestOf(TChecksumAlgorithm::MD5, bytes.data(), bytes.size())),
                  NettleHex(bytes))
            << length;
        for (const TChecksumAlgorithm algorithm : algorithms) {
            const std::string expected = Hex(NettleShaDigest(algorithm, bytes));
            EXPECT_EQ(Hex(DigestOf(algorithm, bytes.data(), bytes.size())), expected)
                << AlgorithmName(algorithm) << " of " << length << " bytes";
            // If this fails while the whole message passes, look at how Update carries a partly
            // filled block over to the next call.
            EXPECT_EQ(Hex(PiecewiseDigest(algorithm, bytes)), expected)
                << AlgorithmName(algorithm) << " in pieces, " << length << " bytes";
        }
    }
}

TEST(Digester, Blake2bGivesTheRfc7693Values) {
    // RFC 7693, appendix A: BLAKE2b-512 of "abc"; and of the empty message.
    EXPECT_EQ(Hex(DigestOf(TChecksumAlgorithm::BLAKE2b512, "abc", 3)),
              "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
              "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923");
    // Even an empty message has one block to compress, all zeros and marked as the last.
    EXPECT_EQ(Hex(DigestOf(TChecksumAlgorithm::BLAKE2b512, "", 0)),
              "786a02f742015903c6c6fd852552d272912f4740e15847618a86e217f71f5419"
              "d25e1031afee585313896444934eb04b903a685b1448b755d56f701afe9be2ce");
}

TEST(Digester, Blake2bMatchesB2sumAroundItsBlockSize) {
    TScratchFolder scratch;
    // BLAKE2b marks its last block, so a full block can be compressed only once it is known
    // whether more follows. At 128 and 256 bytes the last block is a full one; at 129 and 257 a
    // single byte comes after it.
    for (const std::size_t length : {0, 1, 127, 128, 129, 255, 256, 257, 65537}) {
        const std::string bytes = RandomBytes(length, 7 + static_cast<unsigned>(length));
        const std::string path = scratch.Write("f" + std::to_string(length), bytes);
        const std::string expected = ToolSum("b2sum", path);
        // An empty message has a sum too, so no text at all can only mean that the tool gave none.
        // The skip leaves the whole test, not just this length.
        if (expected.empty())
            GTEST_SKIP() << "b2sum is not installed";
        EXPECT_EQ(Hex(PiecewiseDigest(TChecksumAlgorithm::BLAKE2b512, bytes)), expected) << length;
    }
}

// Every length b2sum -l writes is an algorithm of its own (the length is hashed too), the
// same as b2sum gives for it, whole and in pieces.
TEST(Digester, Blake2bOfEveryLengthMatchesB2sum) {
    TScratchFolder scratch;
    for (const std::size_t length : {0, 3, 128, 129, 65537}) {
        const std::string bytes = RandomBytes(length, 11 + static_cast<unsigned>(length));
        const std::string path = scratch.Write("f" + std::to_string(length), bytes);
        // 64 digest lengths for each of the five messages, with one run of b2sum for each pair.
        // Both -l and TChecksumAlgorithm::BLAKE2b count in bits.
        for (unsigned bits = 8; bits <= 512; bits += 8) {
            const std::string expected = ToolSum("b2sum -l " + std::to_string(bits), path);
            if (expected.empty())
                GTEST_SKIP() << "b2sum is not installed";
            const TChecksumAlgorithm algorithm = TChecksumAlgorithm::BLAKE2b(bits);
            // Cutting a 512-bit digest down to the first bits would not pass.
            EXPECT_EQ(Hex(DigestOf(algorithm, bytes.data(), bytes.size())), expected)
                << bits << " bits of " << length << " bytes";
            EXPECT_EQ(Hex(PiecewiseDigest(algorithm, bytes)), expected)
                << bits << " bits in pieces, " << length << " bytes";
            EXPECT_EQ(MakeDigester(algorithm)->Name(), "BLAKE2b-" + std::to_string(bits));
        }
    }
}

TEST(Digester, Crc32GivesThePublishedValues) {
    const struct {
        std::string message;
        // The digest must be written high byte first, as Hex prints bytes in order: the value
        // 0xcbf43926 stored low byte first would read "2639f4cb".
        const char* crc;
    } cases[] = {
        {"", "00000000"},
        {"123456789", "cbf43926"}, // the check value of CRC-32/ISO-HDLC
        {"The quick brown fox jumps over the lazy dog", "414fa339"},
        {"a", "e8b7be43"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Hex(PiecewiseDigest(TChecksumAlgorithm::CRC32, each.message)), each.crc)
            << each.message;
}

TEST(Digester, StartsAgainForTheNextMessage) {
    const std::unique_ptr<TDigester> digester = MakeDigester(TChecksumAlgorithm::SHA256);
    digester->Update("first", 5);
    std::vector<std::uint8_t> digest(32);
    digester->Finish(digest.data());
    // Without this, the state and byte count left by "first" would run on into "abc". The digest
    // of "first" is not compared, and the second Finish overwrites it.
    digester->Start();
    digester->Update("abc", 3);
    digester->Finish(digest.data());
    EXPECT_EQ(Hex(digest), Hex(NettleShaDigest(TChecksumAlgorithm::SHA256, "abc")));
}

TEST(StreamDigest, EveryAlgorithmOfAStreamIsThatOfItsBytes) {
    // 196622 bytes: three full chunks of HashStream and a short last one of 17.
    const std::string bytes = RandomBytes(3 * 65535 + 17, 3);
    for (const TChecksumAlgorithm algorithm : kChecksumAlgorithms) {
        // A new stream for each algorithm, so that none depends on the position where the one
        // before stopped reading.
        TMemoryStream stream(bytes);
        EXPECT_EQ(Hex(StreamDigest(algorithm, stream, NoProgress)),
                  Hex(DigestOf(algorithm, bytes.data(), bytes.size())))
            << AlgorithmName(algorithm);
    }
    // MD5 through HashStream is the same digest.
    TMemoryStream stream(bytes);
    TFileDigest md5{};
    HashStream(&stream, NoProgress, md5);
    EXPECT_EQ(DigestToHex(md5), NettleHex(bytes));
}

TEST(ChecksumAlgorithm, SumLengthsAndNames) {
    EXPECT_EQ(AlgorithmOfSumLength(32), TChecksumAlgorithm::MD5);
    EXPECT_EQ(AlgorithmOfSumLength(40), TChecksumAlgorithm::SHA1);
    EXPECT_EQ(AlgorithmOfSumLength(56), TChecksumAlgorithm::SHA224);
    EXPECT_EQ(AlgorithmOfSumLength(64), TChecksumAlgorithm::SHA256);
    EXPECT_EQ(AlgorithmOfSumLength(96), TChecksumAlgorithm::SHA384);
    // 128 digits fit both SHA-512 and BLAKE2b-512; the second argument, set for b2sum's lists,
    // decides.
    EXPECT_EQ(AlgorithmOfSumLength(128), TChecksumAlgorithm::SHA512);
    EXPECT_EQ(AlgorithmOfSumLength(128, true), TChecksumAlgorithm::BLAKE2b512);
    // The 8 digits of a CRC-32 are not recognised by length either.
    for (const std::size_t digits : {0, 8, 31, 33, 63, 65, 127, 129})
        EXPECT_EQ(AlgorithmOfSumLength(digits), std::nullopt) << digits;
    // In b2sum's lists, every even count of digits b2sum -l writes is BLAKE2b's.
    EXPECT_EQ(AlgorithmOfSumLength(2, true), TChecksumAlgorithm::BLAKE2b(8));
    // Without the flag, 32 digits mean MD5 and 64 mean SHA-256.
    EXPECT_EQ(AlgorithmOfSumLength(32, true), TChecksumAlgorithm::BLAKE2b(128));
    EXPECT_EQ(AlgorithmOfSumLength(64, true), TChecksumAlgorithm::BLAKE2b(256));
    // Odd counts are no whole number of bytes, and 130 digits would be 520 bits, above BLAKE2b's
    // limit of 512.
    for (const std::size_t digits : {0, 1, 63, 130})
        EXPECT_EQ(AlgorithmOfSumLength(digits, true), std::nullopt) << digits;
    EXPECT_EQ(OtherReadingOf(TChecksumAlgorithm::SHA512), TChecksumAlgorithm::BLAKE2b512);
    EXPECT_EQ(OtherReadingOf(TChecksumAlgorithm::BLAKE2b512), TChecksumAlgorithm::SHA512);
    // Only the pair with 128 digits has another reading; BLAKE2b-256 has none, though its sums are
    // as long as those of SHA-256.
    EXPECT_EQ(OtherReadingOf(TChecksumAlgorithm::BLAKE2b(256)), std::nullopt);
    EXPECT_EQ(OtherReadingOf(TChecksumAlgorithm::SHA256), std::nullopt);
    EXPECT_EQ(AlgorithmNamed("sha256"), TChecksumAlgorithm::SHA256);
    EXPECT_EQ(AlgorithmNamed("SHA-512"), TChecksumAlgorithm::SHA512);
    // A bare "BLAKE2b" means the 512-bit one. Case and the hyphen may vary, as the names around it
    // show.
    EXPECT_EQ(AlgorithmNamed("BLAKE2b"), TChecksumAlgorithm::BLAKE2b512);
    EXPECT_EQ(AlgorithmNamed("md5"), TChecksumAlgorithm::MD5);
    EXPECT_EQ(AlgorithmNamed("sha3"), std::nullopt);
}
