#include "checksum_list/tagged_line.h"

#include "checksum_list/sum_text.h"

#include <algorithm>

namespace {

struct TKnownTag {
    std::string_view tag;
    TChecksumAlgorithm algorithm;
};

// A tag that begins another comes after it.
constexpr TKnownTag kTags[] = {
    {"MD5", TChecksumAlgorithm::MD5},
    {"SHA1", TChecksumAlgorithm::SHA1},
    {"SHA224", TChecksumAlgorithm::SHA224},
    {"SHA256", TChecksumAlgorithm::SHA256},
    {"SHA384", TChecksumAlgorithm::SHA384},
    {"SHA512", TChecksumAlgorithm::SHA512},
    {"SHA2-224", TChecksumAlgorithm::SHA224},
    {"SHA2-256", TChecksumAlgorithm::SHA256},
    {"SHA2-384", TChecksumAlgorithm::SHA384},
    {"SHA2-512", TChecksumAlgorithm::SHA512},
    {"BLAKE2B-512", TChecksumAlgorithm::BLAKE2b512},
    {"BLAKE2b", TChecksumAlgorithm::BLAKE2b512},
};

// The letters the tags begin with: most lines begin with none, and are then soon done.
constexpr std::string_view kFirstLetters = "MSB";
static_assert(std::ranges::all_of(kTags, [](const TKnownTag& known) {
    return kFirstLetters.find(known.tag.front()) != std::string_view::npos;
}));

// Removes prefix from text when text starts with it.
bool Skip(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// Removes suffix from text when text ends with it.
bool Drop(std::string_view& text, std::string_view suffix) {
    if (!text.ends_with(suffix))
        return false;
    text.remove_suffix(suffix.size());
    return true;
}

// "BLAKE2b-256", as b2sum -l 256 --tag writes it: the length in bits, in decimal without a
// leading zero, one that b2sum -l accepts.
std::optional<TLineTag> BLAKE2bTagOf(std::string_view line) {
    constexpr std::string_view kStart = "BLAKE2b-";
    if (!line.starts_with(kStart) || line.size() == kStart.size() || line[kStart.size()] == '0')
        return std::nullopt;
    std::size_t end = kStart.size();
    unsigned bits = 0;
    while (end < line.size() && end < kStart.size() + 3 && line[end] >= '0' && line[end] <= '9')
        bits = 10 * bits + static_cast<unsigned>(line[end++] - '0');
    if (end == kStart.size() || !IsBLAKE2bLength(bits))
        return std::nullopt;
    return TLineTag{TChecksumAlgorithm::BLAKE2b(bits), end};
}

} // namespace

std::optional<TLineTag> LineTagOf(std::string_view line) {
    if (line.empty() || kFirstLetters.find(line.front()) == std::string_view::npos)
        return std::nullopt;
    if (const std::optional<TLineTag> blake2b = BLAKE2bTagOf(line))
        return blake2b;
    for (const TKnownTag& known : kTags) {
        // "BLAKE2b" is no tag of a line that goes on "-256".
        if (line.starts_with(known.tag) && !line.substr(known.tag.size()).starts_with('-'))
            return TLineTag{known.algorithm, known.tag.size()};
    }
    return std::nullopt;
}

std::optional<TTaggedLine> ReadTaggedLine(std::string_view line) {
    const std::optional<TLineTag> tag = LineTagOf(line);
    if (!tag)
        return std::nullopt;
    line.remove_prefix(tag->length);
    const bool spaced = Skip(line, " (");
    if (!spaced && !Skip(line, "("))
        return std::nullopt;
    const std::size_t digits = 2 * DigestLength(tag->algorithm);
    if (line.size() < digits)
        return std::nullopt;
    const std::string_view sum = line.substr(line.size() - digits);
    line.remove_suffix(digits);
    if (!IsSumText(sum, digits))
        return std::nullopt;
    const bool md5 = tag->algorithm == TChecksumAlgorithm::MD5;
    const bool closed = (spaced || md5) && Drop(line, ") = ");
    if (!closed && !((!spaced || md5) && Drop(line, ")= ")))
        return std::nullopt;
    return TTaggedLine{tag->algorithm, sum, line};
}
