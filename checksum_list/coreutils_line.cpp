/*
 * Parses one checksum line at a time into algorithm, sum and name, trying the tagged form first
 * and leading hexadecimal digits otherwise. The sum and name are views into the line given.
 * nameStart_ remembers how untagged lines separate the name, so the lines of a run must go through
 * one object in order; tagged lines neither consult nor change it.
 */
#include "checksum_list/coreutils_line.h"

#include "checksum_list/sum_text.h"
#include "checksum_list/tagged_line.h"

namespace {

bool IsWhite(char c) {
    return c == ' ' || c == '\t';
}

void SkipWhite(std::string_view& text) {
    while (!text.empty() && IsWhite(text.front()))
        text.remove_prefix(1);
}

// "(NAME) = SUM" after a tag: the name ends at the last ")".
std::optional<TCoreutilsLine> ReadAfterTag(std::string_view rest, TChecksumAlgorithm algorithm,
                                           bool escaped) {
    // Searching from the end lets a name hold brackets itself: "a) b) = SUM" gives the name "a)
    // b".
    const std::size_t close = rest.rfind(')');
    if (close == std::string_view::npos)
        return std::nullopt;
    const std::string_view name = rest.substr(0, close);
    rest.remove_prefix(close + 1);
    SkipWhite(rest);
    if (!rest.starts_with('='))
        return std::nullopt;
    rest.remove_prefix(1);
    SkipWhite(rest);
    // Each digest byte is written as two digits, so MD5's 16 bytes need 32.
    if (!IsSumText(rest, 2 * DigestLength(algorithm)))
        return std::nullopt;
    return TCoreutilsLine{algorithm, rest, name, escaped, std::nullopt};
}

} // namespace

std::optional<TCoreutilsLine> TCoreutilsLines::Read(std::string_view line, bool blake2,
                                                    std::optional<TChecksumAlgorithm> only) {
    SkipWhite(line);
    const bool escaped = line.starts_with('\\');
    if (escaped)
        line.remove_prefix(1);
    // A recognised tag is binding: if the rest does not fit, the line is refused and not tried as
    // an untagged one.
    if (const std::optional<TLineTag> tag = LineTagOf(line)) {
        if (only && only->kind != tag->algorithm.kind)
            return std::nullopt;
        line.remove_prefix(tag->length);
        if (line.starts_with(' '))
            line.remove_prefix(1);
        if (!line.starts_with('('))
            return std::nullopt;
        return ReadAfterTag(line.substr(1), tag->algorithm, escaped);
    }
    const std::size_t digits = LeadingHexDigits(line);
    // Asking for BLAKE2b alone also makes the digit count be read as BLAKE2b, even when blake2 is
    // false.
    const bool onlyBLAKE2b = only && only->kind == TAlgorithmKind::BLAKE2b;
    const std::optional<TChecksumAlgorithm> algorithm =
        AlgorithmOfSumLength(digits, blake2 || onlyBLAKE2b);
    if (!algorithm || (only && only->kind != algorithm->kind))
        return std::nullopt;
    // The sum, a blank or tab, and at least one more character.
    if (line.size() < digits + 2 || !IsWhite(line[digits]))
        return std::nullopt;
    const std::string_view sum = line.substr(0, digits);
    std::string_view name = line.substr(digits + 1);
    // The length test above leaves at least one character here, so front() is valid. A single
    // character is itself the name, even a blank or '*'.
    if (name.size() == 1 || (name.front() != ' ' && name.front() != '*')) {
        // Once a type character was seen, a line without one is refused. The other way round, the
        // line is kept: after "SUM abc", a line with two blanks names " abc", its second blank
        // being part of the name.
        if (nameStart_ == TNameStart::AfterTypeCharacter)
            return std::nullopt;
        nameStart_ = TNameStart::AtOnce;
    } else if (nameStart_ != TNameStart::AtOnce) {
        nameStart_ = TNameStart::AfterTypeCharacter;
        name.remove_prefix(1);
    }
    // A caller that fixed the algorithm is offered no second one to try.
    return TCoreutilsLine{*algorithm, sum, name, escaped,
                          only ? std::nullopt : OtherReadingOf(*algorithm)};
}
