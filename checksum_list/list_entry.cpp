#include "checksum_list/list_entry.h"

#include "checksum_list/column_line.h"
#include "checksum_list/name_escapes.h"
#include "checksum_list/sfv_line.h"
#include "checksum_list/sum_text.h"
#include "checksum_list/tagged_line.h"

namespace {

// Shortens name to at most most bytes, stepping back to the start of a UTF-8 character
// rather than keeping part of one.
void CutBeforeCharacter(std::string& name, std::size_t most) {
    if (name.size() <= most)
        return;
    std::size_t end = most;
    for (int step = 0;
         step < 3 && end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80; ++step)
        --end;
    name.resize(end);
}

struct TSumAndName {
    TChecksumAlgorithm algorithm;
    std::string_view sum;
    std::string name; // at most PATH_MAX bytes: one more than any path holds
    std::optional<TChecksumAlgorithm> otherAlgorithm = std::nullopt;
};

// The name of a line, escapes undone when it is escaped; nothing for a broken escape.
std::optional<TSumAndName> WithName(TChecksumAlgorithm algorithm, std::string_view sum,
                                    std::string_view name, bool escaped) {
    if (!escaped)
        return TSumAndName{algorithm, sum, std::string(name.substr(0, PATH_MAX))};
    std::optional<std::string> unescaped = UnescapeName(name, PATH_MAX);
    if (!unescaped)
        return std::nullopt;
    return TSumAndName{algorithm, sum, std::move(*unescaped)};
}

// A line in columns: the sum's length picks the algorithm, and the name follows the sum
// after two characters, or after a single blank or tab. Of a sum of 32 digits or fewer
// only the first 32 characters count, as MD5's always did, but in b2sum's lists, where
// every sum is BLAKE2b.
std::optional<TSumAndName> ReadColumns(std::string_view line, bool escaped, bool blake2) {
    const std::size_t digits = LeadingHexDigits(line);
    if (digits > 32 || blake2) {
        const std::optional<TChecksumAlgorithm> algorithm = AlgorithmOfSumLength(digits, blake2);
        if (!algorithm)
            return std::nullopt;
        return WithName(*algorithm, line.substr(0, digits), NameAfterSum(line, digits), escaped);
    }
    if (!IsMD5SumText(ListedSum(line)))
        return std::nullopt;
    return WithName(TChecksumAlgorithm::MD5, ListedSum(line),
                    NameAfterSum(line, ListedSum(line).size()), escaped);
}

// The sum and the name of a line in the window's forms; nothing when it is no checksum
// line.
std::optional<TSumAndName> ReadWindowLine(std::string_view line, const TListLineRules& rules) {
    if (rules.naming.sfv) {
        const std::optional<TSfvLine> sfv = ReadSfvLine(line);
        if (!sfv)
            return std::nullopt;
        return WithName(TChecksumAlgorithm::CRC32, sfv->crc, sfv->name, false);
    }
    const bool escaped = line.starts_with('\\');
    if (escaped)
        line.remove_prefix(1);
    if (const std::optional<TTaggedLine> tagged = ReadTaggedLine(line))
        return WithName(tagged->algorithm, tagged->sum, tagged->name, escaped);
    std::optional<TSumAndName> read = ReadColumns(line, escaped, rules.naming.blake2);
    if (read)
        read->otherAlgorithm = OtherReadingOf(read->algorithm);
    return read;
}

std::optional<TSumAndName> ReadTerminalLine(std::string_view line, const TListLineRules& rules) {
    if (rules.naming.sfv)
        return ReadWindowLine(line, rules);
    const std::optional<TCoreutilsLine> read =
        rules.coreutils->Read(line, rules.naming.blake2, rules.only);
    if (!read)
        return std::nullopt;
    std::optional<TSumAndName> named =
        WithName(read->algorithm, read->sum, read->name, read->escaped);
    if (named)
        named->otherAlgorithm = read->otherAlgorithm;
    return named;
}

} // namespace

TListLineKind ListLineKind(const TKeptListLine& line, const TListLineRules& rules) {
    if (rules.coreutils == nullptr || rules.naming.sfv) {
        switch (ClassifyColumnLine(line.text)) {
        case TColumnLineKind::Comment:
            return TListLineKind::Comment;
        case TColumnLineKind::Blank:
            return line.textAfterHead ? TListLineKind::Entry : TListLineKind::Blank;
        case TColumnLineKind::Entry:
            return TListLineKind::Entry;
        }
    }
    if (line.text.starts_with('#'))
        return TListLineKind::Comment;
    return line.length == 0 ? TListLineKind::Blank : TListLineKind::Entry;
}

TListEntry ReadListEntry(const TKeptListLine& line, const TListLineRules& rules) {
    TListEntry entry;
    entry.line = line.number;
    entry.kind = ListLineKind(line, rules);
    if (entry.kind != TListLineKind::Entry)
        return entry;
    std::optional<TSumAndName> read =
        rules.coreutils ? ReadTerminalLine(line.text, rules) : ReadWindowLine(line.text, rules);
    if (read && rules.only && read->algorithm.kind != rules.only->kind)
        read.reset();
    if (read) {
        entry.algorithm = read->algorithm;
        entry.otherAlgorithm = read->otherAlgorithm;
        entry.sum = read->sum;
        entry.name = std::move(read->name);
    } else {
        entry.kind = TListLineKind::NotAChecksumLine;
        entry.sum = ListedSum(line.text);
        entry.name = ListedName(line.text).substr(0, PATH_MAX);
    }
    // A line cut short always held a name longer than a path, whatever its form.
    entry.nameTooLong = line.Cut() || entry.name.size() >= PATH_MAX;
    if (entry.nameTooLong)
        CutBeforeCharacter(entry.name, PATH_MAX - 1);
    return entry;
}

TListEntry ReadUnnamedListEntry(const TKeptListLine& line) {
    return ReadListEntry(line, TListLineRules());
}
