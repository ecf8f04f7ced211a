#include "platform/version_data.h"

#include "platform/ascii_case.h"
#include "platform/executable_path.h"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

// Layout of a block, all numbers little-endian:
//   u32 total length in bytes, this field and the closing zero included
//   entries, each: u16 path length, u32 value length, path bytes, value bytes
//   one zero byte
namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kEntryHeaderSize = 6;

void PutNumber(std::vector<char>& out, std::uint32_t number, int bytes) {
    for (int k = 0; k < bytes; ++k)
        out.push_back(static_cast<char>((number >> (8 * k)) & 0xFF));
}

std::uint32_t GetNumber(const char* at, int bytes) {
    std::uint32_t number = 0;
    for (int k = bytes - 1; k >= 0; --k)
        number = (number << 8) | static_cast<unsigned char>(at[k]);
    return number;
}

struct TEntryView {
    std::string_view path;
    const char* value;
    std::uint32_t length;
};

// Calls visit for each entry of a block of size bytes until it returns true. Returns
// false when the block is not laid out as above (a zeroed block holds no entries and
// counts as laid out).
template <class TVisit> bool WalkEntries(const char* block, std::size_t size, TVisit visit) {
    if (size < kHeaderSize)
        return false;
    const std::uint32_t total = GetNumber(block, 4);
    if (total == 0)
        return true;
    if (total > size || total < kHeaderSize + 1 || block[total - 1] != '\0')
        return false;
    const std::size_t end = total - 1;
    std::size_t at = kHeaderSize;
    while (at < end) {
        if (end - at < kEntryHeaderSize)
            return false;
        const std::uint32_t pathLength = GetNumber(block + at, 2);
        const std::uint32_t valueLength = GetNumber(block + at + 2, 4);
        at += kEntryHeaderSize;
        if (pathLength > end - at || valueLength > end - at - pathLength)
            return false;
        const TEntryView entry{{block + at, pathLength}, block + at + pathLength, valueLength};
        at += pathLength + valueLength;
        if (visit(entry))
            return true;
    }
    return true;
}

// The path's next element, skipping empty ones; empty at the end of the path.
std::string_view NextElement(std::string_view& path) {
    while (!path.empty() && path.front() == '\\')
        path.remove_prefix(1);
    const std::size_t length = std::min(path.find('\\'), path.size());
    const std::string_view element = path.substr(0, length);
    path.remove_prefix(length);
    return element;
}

bool SamePath(std::string_view a, std::string_view b) {
    for (;;) {
        const std::string_view elementA = NextElement(a);
        const std::string_view elementB = NextElement(b);
        if (!SameAsciiTextIgnoringCase(elementA, elementB))
            return false;
        if (elementA.empty())
            return true;
    }
}

// The running program's version is its own, whatever file now lies at its path (an
// upgrade may have replaced it): its start path names it, as does any other name of the
// file it runs from.
bool NamesRunningProgram(const std::string& fileName) {
    if (!fileName.empty() && fileName == ExecutablePath())
        return true;
    std::error_code error;
    return std::filesystem::equivalent(fileName, "/proc/self/exe", error) && !error;
}

// The file's block when it is laid out as it should be; otherwise the file has none.
std::vector<char> WellFormedBlockOf(const std::string& fileName) {
    std::vector<char> block = VersionData::Source(fileName);
    const bool wellFormed = block.size() >= kHeaderSize &&
                            GetNumber(block.data(), 4) == block.size() &&
                            WalkEntries(block.data(), block.size(), [](auto&) { return false; });
    return wellFormed ? block : std::vector<char>();
}

} // namespace

TVersionEntry VersionText(std::string path, const std::string& text) {
    return {std::move(path), text + '\0'};
}

TVersionEntry VersionTranslation(std::uint16_t language, std::uint16_t codePage) {
    std::vector<char> pair;
    PutNumber(pair, language, 2);
    PutNumber(pair, codePage, 2);
    return {"VarFileInfo\\Translation", std::string(pair.begin(), pair.end())};
}

std::vector<char> MakeVersionBlock(const std::vector<TVersionEntry>& entries) {
    std::vector<char> block;
    PutNumber(block, 0, 4); // the total, filled in below
    for (const TVersionEntry& entry : entries) {
        PutNumber(block, static_cast<std::uint32_t>(entry.path.size()), 2);
        PutNumber(block, static_cast<std::uint32_t>(entry.value.size()), 4);
        block.insert(block.end(), entry.path.begin(), entry.path.end());
        block.insert(block.end(), entry.value.begin(), entry.value.end());
    }
    block.push_back('\0');
    std::vector<char> total;
    PutNumber(total, static_cast<std::uint32_t>(block.size()), 4);
    std::copy(total.begin(), total.end(), block.begin());
    return block;
}

namespace VersionData {

std::function<std::vector<char>(const std::string&)> Source;

void Reset() {
    Source = [](const std::string& fileName) {
        return NamesRunningProgram(fileName) ? ProgramVersionBlock() : std::vector<char>();
    };
}

namespace {
const bool kInstalled = (Reset(), true);
}

} // namespace VersionData

std::uint32_t GetFileVersionInfoSize(const std::string& fileName) {
    return static_cast<std::uint32_t>(WellFormedBlockOf(fileName).size());
}

bool GetFileVersionInfo(const std::string& fileName, std::uint32_t size, void* block) {
    const std::vector<char> data = WellFormedBlockOf(fileName);
    if (data.empty() || data.size() > size)
        return false;
    std::memcpy(block, data.data(), data.size());
    return true;
}

bool VerQueryValue(const void* block, const std::string& path, const char** value,
                   std::uint32_t* length) {
    const char* bytes = static_cast<const char*>(block);
    // The block came from GetFileVersionInfo, so its own total gives its size.
    const std::size_t size = std::max<std::size_t>(GetNumber(bytes, 4), kHeaderSize);
    bool found = false;
    WalkEntries(bytes, size, [&](const TEntryView& entry) {
        if (!SamePath(entry.path, path))
            return false;
        *value = entry.value;
        *length = entry.length;
        found = true;
        return true;
    });
    return found;
}
