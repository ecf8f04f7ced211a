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
constexpr std::string_view kFolderListNames[] = {
    "sha512sums",     "sha256sums",   "sha1sums",    "md5sums",    "b2sums",   "sha512sums.txt",
    "sha256sums.txt", "sha1sums.txt", "md5sums.txt", "b2sums.txt", "checksum", "checksums"};
constexpr std::string_view kAnyListExtensions[] = {".sha256", ".md5"};

// How closely a list speaks of the file: its own lists before the folder's before others.
enum class TSpecificity { OwnList, FolderList, AnyList };

struct TCandidateList {
    std::size_t rank; // the order of reading
    TSpecificity specificity;
    std::string name;

    auto operator<=>(const TCandidateList&) const = default;
};

// A sum that is weaker is never offered over a stronger one: the longer digest is the
// stronger; CRC-32 is no check of a download at all.
int Strength(TChecksumAlgorithm algorithm) {
    return algorithm.kind == TAlgorithmKind::CRC32 ? 0 : static_cast<int>(algorithm.bits);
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

// Every sum that the list gives for the file, in the order of its lines; CRC-32 left out.
std::vector<TListedSum> SumsInList(const std::string& listPath, std::string_view bareName,
                                   bool lonelySumCounts) {
    const std::string dotted = "./" + std::string(bareName);
    const TListLineRules rules{ListNamingOf(listPath), nullptr, std::nullopt};
    const std::string listName(BareFileName(listPath));
    std::vector<TListedSum> sums;
    const auto keep = [&sums](std::optional<TListedSum> sum) {
        if (sum && Strength(sum->algorithm) > 0)
            sums.push_back(std::move(*sum));
    };
    try {
        TListReader reader(listPath);
        reader.ReadAtMost(kListHeadBytes);
        TKeptListLine line;
        while (reader.ReadLine(line)) {
            const TListEntry entry = ReadListEntry(line, rules);
            if (entry.kind == TListLineKind::Entry && !entry.nameTooLong &&
                (entry.name == bareName || entry.name == dotted))
                keep(TListedSum{entry.algorithm, entry.sum, listName});
            else if (lonelySumCounts)
                keep(LonelySum(line.text, rules.naming.blake2, listName));
        }
    } catch (const Exception&) {
        // A list that cannot be read, or is no regular file, offers nothing more.
    }
    return sums;
}

// The first of the strongest sums; nothing when there is none.
std::optional<TListedSum> Strongest(const std::vector<TListedSum>& sums) {
    const TListedSum* best = nullptr;
    for (const TListedSum& sum : sums)
        if (!best || Strength(sum.algorithm) > Strength(best->algorithm))
            best = &sum;
    return best ? std::optional(*best) : std::nullopt;
}

// Where a list of this name comes in the order of reading, when it may list the file: its
// own lists (the download's name exactly, the extension in any letter case) first, then
// the folder's lists, then any "*.sha256" and "*.md5".
std::optional<TCandidateList> CandidateList(const std::string& list, std::string_view bareName) {
    std::size_t rank = 0;
    for (std::string_view extension : kOwnListExtensions) {
        if (list.size() == bareName.size() + extension.size() && list.starts_with(bareName) &&
            SameAsciiTextIgnoringCase(std::string_view(list).substr(bareName.size()), extension))
            return TCandidateList{rank, TSpecificity::OwnList, list};
        ++rank;
    }
    for (std::string_view name : kFolderListNames) {
        if (SameAsciiTextIgnoringCase(list, name))
            return TCandidateList{rank, TSpecificity::FolderList, list};
        ++rank;
    }
    for (std::string_view extension : kAnyListExtensions)
        if (list.size() >= extension.size() &&
            SameAsciiTextIgnoringCase(std::string_view(list).substr(list.size() - extension.size()),
                                      extension))
            return TCandidateList{rank, TSpecificity::AnyList, list};
    return std::nullopt;
}

// The lists in folder that may list the file, in the order they are read, at most
// kMostListsRead of them.
std::vector<TCandidateList> CandidateLists(const std::string& folder, std::string_view bareName) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return {};
    std::vector<TCandidateList> lists;
    while (const dirent* item = ::readdir(dir.get()))
        if (std::optional<TCandidateList> list = CandidateList(item->d_name, bareName))
            lists.push_back(std::move(*list));
    std::ranges::sort(lists);
    if (lists.size() > kMostListsRead)
        lists.resize(kMostListsRead);
    return lists;
}

// Whether other, found beside the file, leaves the offered sum in doubt.
bool Disagrees(const TListedSum& other, const TListedSum& offered) {
    if (other.algorithm == offered.algorithm)
        return !SameAsciiTextIgnoringCase(other.digits, offered.digits);
    return Strength(other.algorithm) > Strength(offered.algorithm);
}

} // namespace

std::optional<TListedSum> SumListedFor(const std::string& listPath, std::string_view bareName) {
    return Strongest(SumsInList(listPath, bareName, false));
}

TSumBesideFile SumBesideFile(const std::string& filePath) {
    const std::string prefix = FolderPrefixOf(filePath);
    const std::string folder = prefix.empty() ? "." : prefix;
    const std::string_view bareName = BareFileName(filePath);
    std::vector<TListedSum> found; // in the order of reading
    std::optional<TSpecificity> offeredFrom;
    TSumBesideFile result;
    for (const TCandidateList& list : CandidateLists(folder, bareName)) {
        const std::vector<TListedSum> sums =
            SumsInList(folder + (prefix.empty() ? "/" : "") + list.name, bareName,
                       list.specificity == TSpecificity::OwnList);
        found.insert(found.end(), sums.begin(), sums.end());
        // Lists are read from the most specific on: only those of the first kind that
        // gives a sum compete for the offer.
        if (sums.empty() || (offeredFrom && *offeredFrom != list.specificity))
            continue;
        offeredFrom = list.specificity;
        const std::optional<TListedSum> strongest = Strongest(sums);
        if (!result.offered || Strength(strongest->algorithm) > Strength(result.offered->algorithm))
            result.offered = strongest;
    }
    if (result.offered)
        for (const TListedSum& sum : found)
            if (Disagrees(sum, *result.offered)) {
                result.disagreeing = sum;
                break;
            }
    return result;
}
