#include "tasks/md5_tagged_line.h"

#include "tasks/sum_text.h"

namespace {

constexpr std::size_t kSumLength = 32;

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

std::optional<TTaggedMD5Line> ReadTaggedMD5Line(std::string_view line) {
    if (!Skip(line, "MD5 (") && !Skip(line, "MD5("))
        return std::nullopt;
    if (line.size() < kSumLength)
        return std::nullopt;
    const std::string_view sum = line.substr(line.size() - kSumLength);
    line.remove_suffix(kSumLength);
    if (!IsMD5SumText(sum) || !(Drop(line, ") = ") || Drop(line, ")= ")))
        return std::nullopt;
    return TTaggedMD5Line{sum, line};
}
