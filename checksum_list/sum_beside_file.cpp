#include "checksum_list/sum_beside_file.h"

#include "checksum_list/checksum_list_name.h"
#include "checksum_list/list_entry.h"
#include "checksum_list/list_reader.h"
#include "checksum_list/sum_in_text.h"
#include "platform/ascii_case.h"
#include "platform/errors.h"
#include "platform/path_names.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <vector>

namespace {

// The file's own lists, by the extension after its name, in the order they are preferred.
constexpr std::string_view kOwnListExtensions[] = {".sha512", ".sha256", ".sha1", ".md5", ".b2"};
constexpr std::string_view kFolderListNames[] = {"sha512sums", "sha256sums", "sha1sums", "md5sums",
                                                 "b2sums",     "checksum",   "checksums"};
constexpr std::string_view kAnyListExtensions[] = {".sha256", ".md5"};

// A sum that is weaker is never offered over a stronger one: the longer digest is the
// stronger; CRC-32 is no check of a download at all.
int Strength(TChecksumAlgorithm algorithm) {
    return algorithm.kind == TAlgorithmKind::CRC32 ? 0 : static_cast<int>(algorithm.bits);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = AsciiLower(c);
    return lower;
}

// Keeps the stronger of best and found; best when they are as strong.
void KeepStronger(std::optional<TListedSum>& best, std::optional<TListedSum> found) {
    if (found && Strength(found->algorithm) > 0 &&
        (!best || Strength(found->algorithm) > Strength(best->algorithm)))
        best = std::move(found);
}

// A line that holds a sum and nothing else, as a file's own list may: "<file>.sha256"
// holding the 64 digits alone.
std::optional<TListedSum> LonelySum(const std::string& line, bool blake2,
                                    const std::string& listName) {
    const std::optional<TSumInText> sum = SumInText(line);
    if (!sum || sum->digits.size() != static_cast<std::size_t>(std::ranges::count_if(
                                          line, [](char c) { return c != ' ' && c != '\t'; })))
        return std::nullopt;
    const std::optional<TChecksumAlgorithm> algorithm =
        blake2 ? AlgorithmOfSumLength(sum->digits.size(), true) : sum->algorithm;
    if (!algorithm)
        return std::nullopt;
    return TListedSum{*algorithm, sum->digits, listName};
}

std::optional<TListedSum> SumInList(const std::string& listPath, std::string_view bareName,
                                    bool lonelySumCounts) {
    const std::string dotted = "./" + std::string(bareName);
    const TListLineRules rules{ListNamingOf(listPath), nullptr, std::nullopt};
    const std::string listName(BareFileName(listPath));
    std::optional<TListedSum> best;
    try {
        TListReader reader(listPath);
        reader.ReadAtMost(kListHeadBytes);
        TKeptListLine line;
        while (reader.ReadLine(line)) {
            const TListEntry entry = ReadListEntry(line, rules);
            if (entry.kind == TListLineKind::Entry && !entry.nameTooLong &&
                (entry.name == bareName || entry.name == dotted))
                KeepStronger(best, TListedSum{entry.algorithm, entry.sum, listName});
            else if (lonelySumCounts)
                KeepStronger(best, LonelySum(line.text, rules.naming.blake2, listName));
        }
    } catch (const Exception&) {
        // A list that cannot be read, or is no regular file, offers nothing.
    }
    return best;
}

// Where a list of this lower-case name comes in the order of reading, when it may list
// the file: its own lists first, then the folder's lists, then any "*.sha256" and "*.md5".
std::optional<std::size_t> RankOfList(const std::string& lowerList, const std::string& lowerBare) {
    std::size_t rank = 0;
    for (std::string_view extension : kOwnListExtensions) {
        if (lowerList == lowerBare + std::string(extension))
            return rank;
        ++rank;
    }
    for (std::string_view name : kFolderListNames) {
        if (lowerList == name)
            return rank;
        ++rank;
    }
    for (std::string_view extension : kAnyListExtensions)
        if (lowerList.ends_with(extension))
            return rank;
    return std::nullopt;
}

bool IsOwnList(const std::string& lowerList, const std::string& lowerBare) {
    const std::optional<std::size_t> rank = RankOfList(lowerList, lowerBare);
    return rank && *rank < std::size(kOwnListExtensions);
}

// The names of the lists in folder that may list the file, in the order they are read.
std::vector<std::string> CandidateLists(const std::string& folder, const std::string& lowerBare) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return {};
    std::vector<std::pair<std::size_t, std::string>> ranked;
    while (const dirent* item = ::readdir(dir.get())) {
        const std::string name = item->d_name;
        if (const std::optional<std::size_t> rank = RankOfList(Lower(name), lowerBare))
            ranked.emplace_back(*rank, name);
    }
    std::ranges::sort(ranked);
    std::vector<std::string> names;
    for (auto& [rank, name] : ranked)
        names.push_back(std::move(name));
    return names;
}

} // namespace

std::optional<TListedSum> SumListedFor(const std::string& listPath, std::string_view bareName) {
    return SumInList(listPath, bareName, false);
}

std::optional<TListedSum> SumBesideFile(const std::string& filePath) {
    const std::string prefix = FolderPrefixOf(filePath);
    const std::string folder = prefix.empty() ? "." : prefix;
    const std::string_view bareName = BareFileName(filePath);
    const std::string lowerBare = Lower(bareName);
    std::optional<TListedSum> best;
    for (const std::string& list : CandidateLists(folder, lowerBare))
        KeepStronger(best, SumInList(folder + (prefix.empty() ? "/" : "") + list, bareName,
                                     IsOwnList(Lower(list), lowerBare)));
    return best;
}
