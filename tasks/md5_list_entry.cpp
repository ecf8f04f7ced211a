#include "tasks/md5_list_entry.h"

#include "tasks/md5_file_line.h"
#include "tasks/md5_name_escapes.h"
#include "tasks/md5_tagged_line.h"
#include "tasks/sum_text.h"

#include <optional>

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
    std::string_view sum;
    std::string name; // at most PATH_MAX bytes: one more than any path holds
};

// The sum and the name of an MD5 line in any form; nothing when it is not one.
std::optional<TSumAndName> ReadMD5Line(std::string_view line) {
    const bool escaped = line.starts_with('\\');
    if (escaped)
        line.remove_prefix(1);
    std::string_view sum = ListedSum(line);
    std::string_view name = ListedName(line);
    if (const std::optional<TTaggedMD5Line> tagged = ReadTaggedMD5Line(line)) {
        sum = tagged->sum;
        name = tagged->name;
    }
    if (!IsMD5SumText(sum))
        return std::nullopt;
    if (!escaped)
        return TSumAndName{sum, std::string(name.substr(0, PATH_MAX))};
    std::optional<std::string> unescaped = UnescapeMD5Name(name, PATH_MAX);
    if (!unescaped)
        return std::nullopt;
    return TSumAndName{sum, std::move(*unescaped)};
}

} // namespace

TMD5ListEntry ReadMD5ListEntry(const TMD5KeptLine& line) {
    TMD5ListEntry entry;
    switch (ClassifyMD5Line(line.text)) {
    case TMD5LineKind::Comment:
        entry.kind = TMD5ListLineKind::Comment;
        return entry;
    case TMD5LineKind::Blank:
        if (!line.textAfterHead) {
            entry.kind = TMD5ListLineKind::Blank;
            return entry;
        }
        break;
    case TMD5LineKind::Entry:
        break;
    }
    if (std::optional<TSumAndName> md5 = ReadMD5Line(line.text)) {
        entry.kind = TMD5ListLineKind::Entry;
        entry.sum = md5->sum;
        entry.name = std::move(md5->name);
    } else {
        entry.kind = TMD5ListLineKind::NotMD5Line;
        entry.sum = ListedSum(line.text);
        entry.name = ListedName(line.text).substr(0, PATH_MAX);
    }
    // A line cut short always held a name longer than a path, whatever its form.
    entry.nameTooLong = line.Cut() || entry.name.size() >= PATH_MAX;
    if (entry.nameTooLong)
        CutBeforeCharacter(entry.name, PATH_MAX - 1);
    return entry;
}
