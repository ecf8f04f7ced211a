/*
 * Sorts the lines of a file into signed text, armour and what follows the signature, with a state
 * machine fed one line at a time. place_ only moves forward, so an object serves a single file and
 * needs its lines in order. Text is not copied: the caller gets the number of bytes to drop at
 * either end.
 */
#include "checksum_list/clearsigned_text.h"

#include <algorithm>

namespace {

constexpr std::string_view kMessageStart = "-----BEGIN PGP SIGNED MESSAGE-----";
constexpr std::string_view kSignatureStart = "-----BEGIN PGP SIGNATURE-----";
constexpr std::string_view kSignatureEnd = "-----END PGP SIGNATURE-----";
constexpr std::string_view kDashEscape = "- ";

// The blanks at the end of a line, which OpenPGP leaves out of a signed text's lines.
std::size_t TrailingBlanks(std::string_view line) {
    // In "abc" followed by two blanks the last other character is at 2, so 5 - 2 - 1 = 2; a line
    // of nothing but blanks counts whole.
    const std::size_t last = line.find_last_not_of(" \t\r");
    return last == std::string_view::npos ? line.size() : line.size() - last - 1;
}

bool IsArmourLine(std::string_view line, std::string_view armour) {
    line.remove_suffix(TrailingBlanks(line));
    return line == armour;
}

} // namespace

TClearsignedLine TClearsignedText::Take(std::string_view line) {
    constexpr TClearsignedLine kArmour{TClearsignedLineKind::Armour};
    switch (place_) {
    case TPlace::Start:
        // Decided once, on the first line: a start marker further down is plain text.
        if (!IsArmourLine(line, kMessageStart)) {
            place_ = TPlace::Plain;
            return {};
        }
        place_ = TPlace::Headers;
        return kArmour;
    case TPlace::Plain:
        return {};
    case TPlace::Headers:
        if (TrailingBlanks(line) == line.size())
            place_ = TPlace::Text;
        return kArmour;
    case TPlace::Text:
        // Compared before a dash escape is dropped, so a signed line written as "- -----BEGIN PGP
        // SIGNATURE-----" stays text.
        if (IsArmourLine(line, kSignatureStart)) {
            place_ = TPlace::Signature;
            return kArmour;
        }
        break;
    case TPlace::Signature:
        if (IsArmourLine(line, kSignatureEnd))
            place_ = TPlace::After;
        return kArmour;
    case TPlace::After:
        return {TClearsignedLineKind::End};
    }
    const std::size_t dropFront = line.starts_with(kDashEscape) ? kDashEscape.size() : 0;
    // A line of blanks after its escape: what is dropped at either end never overlaps.
    const std::size_t dropBack = std::min(TrailingBlanks(line), line.size() - dropFront);
    return {TClearsignedLineKind::Text, dropFront, dropBack};
}
