/*
 * Sorts one list line: what the classifier does not call an entry, or what starts with '#', stays
 * ignored; the rest is an entry only if its sum is 32 hexadecimal digits, otherwise improper.
 */
#include "check/check_list_line.h"

#include "tasks/md5_file_line.h"

#include <algorithm>

namespace {

bool IsHexDigit(char c) {
    // Setting bit 0x20 folds capitals onto small letters: 'F', 0x46, becomes 0x66.
    const char lower = static_cast<char>(c | 0x20);
    return (c >= '0' && c <= '9') || (lower >= 'a' && lower <= 'f');
}

bool IsMd5Sum(std::string_view sum) {
    return sum.size() == 32 && std::all_of(sum.begin(), sum.end(), IsHexDigit);
}

} // namespace

TCheckLine ReadCheckLine(std::string_view line) {
    TCheckLine result;
    if (ClassifyMD5Line(line) != TMD5LineKind::Entry || line.front() == '#')
        return result;
    const std::string_view sum = ListedSum(line);
    if (!IsMd5Sum(sum)) {
        result.kind = TCheckLineKind::Improper;
        return result;
    }
    result.kind = TCheckLineKind::Entry;
    result.sum = sum;
    result.name = ListedName(line);
    return result;
}
