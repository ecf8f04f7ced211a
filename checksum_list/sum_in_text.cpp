/*
 * Turns one pasted text into an algorithm and its digits. Blanks and line breaks at both ends go
 * first; digits alone are then judged by their number, and anything else is read as a whole line
 * of a checksum list.
 */
#include "checksum_list/sum_in_text.h"

#include "checksum_list/list_entry.h"
#include "checksum_list/sum_text.h"

namespace {

bool IsBlankOrLineBreak(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlankOrLineBreak(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrLineBreak(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<TSumInText> SumInText(std::string_view text) {
    text = Trimmed(text);
    // After the trimming, a break still found lies between two lines, so the text is refused.
    if (text.find_first_of("\r\n") != std::string_view::npos)
        return std::nullopt;
    if (LeadingHexDigits(text) == text.size()) {
        const std::optional<TChecksumAlgorithm> algorithm = AlgorithmOfSumLength(text.size());
        if (!algorithm)
            return std::nullopt;
        return TSumInText{*algorithm, std::string(text)};
    }
    TKeptListLine line;
    line.text = text;
    line.length = text.size();
    TListEntry entry = ReadUnnamedListEntry(line);
    if (entry.kind != TListLineKind::Entry || entry.name.empty())
        return std::nullopt;
    return TSumInText{entry.algorithm, std::move(entry.sum)};
}
