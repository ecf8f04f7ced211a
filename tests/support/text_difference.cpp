/*
 * Both texts are cut into lines, the lines alike are counted from the start and then from the end,
 * and Side prints what lies between for each text. Lines keep their line feed throughout, so a
 * missing one at the end counts as a difference.
 */
#include "text_difference.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The lines each differing side shows at most.
constexpr std::size_t kShownLines = 8;

// The text's lines, each with its line feed; the last may lack one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        // Without another line feed, find gives npos and min falls back to the last byte. For
        // "a\nb" the ends are min(1, 2) + 1 = 2 and min(npos, 2) + 1 = 3, giving "a\n" and "b".
        const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

// A line as readable text: control bytes escaped, the line feed left out or missed.
std::string Shown(const std::string& line) {
    std::string shown;
    const bool fed = !line.empty() && line.back() == '\n';
    for (std::size_t i = 0; i < line.size() - (fed ? 1 : 0); ++i) {
        // Unsigned, so that bytes from 0x80 up, as in UTF-8, do not count as below 0x20; they pass
        // unchanged.
        const auto byte = static_cast<unsigned char>(line[i]);
        // Doubled, so that a backslash in the text cannot be taken for the start of an escape.
        if (byte == '\\') {
            shown += "\\\\";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += line[i];
        }
    }
    return fed ? shown : shown + "  (no line feed at the end)";
}

// One side's differing lines [from, to), with at most kShownLines of them.
std::string Side(const char* expression, const std::vector<std::string>& lines, std::size_t from,
                 std::size_t to) {
    std::string text = std::string("  ") + expression + ", ";
    if (from == to)
        return text + "nothing in their place\n";
    text += "line " + std::to_string(from + 1);
    if (to - from > 1)
        text += " to " + std::to_string(to);
    text += ":\n";
    for (std::size_t i = from; i < std::min(to, from + kShownLines); ++i)
        text += "    | " + Shown(lines[i]) + "\n";
    if (to - from > kShownLines)
        text += "    (" + std::to_string(to - from - kShownLines) + " more lines)\n";
    return text;
}

} // namespace

::testing::AssertionResult SameText(const char* actualExpression, const char* expectedExpression,
                                    const std::string& actual, const std::string& expected) {
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const std::vector<std::string> is = Lines(actual);
    const std::vector<std::string> shouldBe = Lines(expected);
    std::size_t same = 0; // lines alike at the start
    while (same < is.size() && same < shouldBe.size() && is[same] == shouldBe[same])
        ++same;
    std::size_t sameAtEnd = 0;
    while (sameAtEnd < is.size() - same && sameAtEnd < shouldBe.size() - same &&
           is[is.size() - 1 - sameAtEnd] == shouldBe[shouldBe.size() - 1 - sameAtEnd])
        ++sameAtEnd;
    return ::testing::AssertionFailure()
           << actualExpression << " (" << is.size() << " lines) differs from " << expectedExpression
           << " (" << shouldBe.size() << " lines); " << same << " lines alike at the start, "
           << sameAtEnd << " at the end. Then\n"
           << Side(actualExpression, is, same, is.size() - sameAtEnd)
           << Side(expectedExpression, shouldBe, same, shouldBe.size() - sameAtEnd);
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a to that contains from is not replaced
    // again. from must not be empty: it would be found without end.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}
