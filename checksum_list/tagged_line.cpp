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
    {"BLAKE2b-512", TChecksumAlgorithm::BLAKE2b512},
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

} // namespace

std::optional<TLineTag> LineTagOf(std::string_view line) {
    if (line.empty() || kFirstLetters.find(line.front()) == std::string_view::npos)
        return std::nullopt;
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
