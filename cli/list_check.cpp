#include "cli/list_check.h"

#include "checksum_list/list_entry.h"
#include "checksum_list/list_reader.h"
#include "checksum_list/listed_path.h"
#include "checksum_list/text_file_error.h"
#include "cli/coreutils_verdict.h"
#include "cli/shown_name.h"
#include "engine/file_check_engine.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

struct TCheckEntry {
    bool improper = false;
    std::uint64_t lineNumber = 0;
    std::string name; // as listed
    TFileWork work;   // a relative name is opened from the list's folder
    // The algorithm a warning about the line names: the list's, as its tool would.
    TChecksumAlgorithm lineAlgorithm = TChecksumAlgorithm::MD5;
    bool nameTooLong = false; // the name can name no file: it is not opened
};

struct TTally {
    std::uint64_t properLines = 0;
    std::uint64_t improperLines = 0;
    std::uint64_t verified = 0;
    std::uint64_t mismatched = 0;
    std::uint64_t unreadable = 0;
};

// The descriptor a path of the process's own descriptors names ("/dev/stdin",
// "/dev/fd/3"), or -1 for any other path.
int DescriptorNamed(const std::string& path) {
    if (path == "/dev/stdin")
        return 0;
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!path.starts_with(folder))
            continue;
        const std::string_view number = std::string_view(path).substr(folder.size());
        int descriptor = -1;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), descriptor);
        if (error == std::errc() && end == number.data() + number.size())
            return descriptor;
    }
    return -1;
}

// The algorithm as coreutils names it in its messages.
std::string CoreutilsTag(TChecksumAlgorithm algorithm) {
    switch (algorithm.kind) {
    case TAlgorithmKind::MD5:
        return "MD5";
    case TAlgorithmKind::SHA1:
        return "SHA1";
    case TAlgorithmKind::SHA224:
        return "SHA224";
    case TAlgorithmKind::SHA256:
        return "SHA256";
    case TAlgorithmKind::SHA384:
        return "SHA384";
    case TAlgorithmKind::SHA512:
        return "SHA512";
    case TAlgorithmKind::BLAKE2b:
        return "BLAKE2b";
    case TAlgorithmKind::CRC32:
        return "CRC";
    }
    return "MD5";
}

std::string Plural(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
}

class TListCheck {
public:
    TListCheck(const std::string& list, const TCheckOptions& options, TCoreutilsLines& lines,
               std::FILE* out, std::FILE* err)
        : options_(options), out_(out), err_(err), fromStandardInput_(list == "-"),
          descriptor_(fromStandardInput_ ? 0 : DescriptorNamed(list)), list_(list),
          shownList_(MessageName(fromStandardInput_ ? "standard input" : list)) {
        rules_.naming = ListNamingOf(fromStandardInput_ ? std::string() : list);
        rules_.coreutils = &lines;
        rules_.only = options.algorithm;
        lineAlgorithm_ =
            rules_.naming.algorithm.value_or(options.algorithm.value_or(TChecksumAlgorithm::MD5));
    }

    bool Run() {
        try {
            Verify();
        } catch (const EInOutError& error) {
            Message(shownList_ + ": " + std::strerror(error.SystemError()));
            return false;
        } catch (const ENotAListFileError& error) {
            Message(shownList_ + ": " +
                    (error.IsFolder() ? std::strerror(EISDIR) : "Not a regular file"));
            return false;
        }
        return Conclude();
    }

private:
    void Verify() {
        std::unique_ptr<TListReader> reader =
            descriptor_ >= 0
                ? std::make_unique<TListReader>(descriptor_, list_, TListLineEnds::Coreutils)
                : std::make_unique<TListReader>(list_, TListLineEnds::Coreutils);
        // Relative names are taken from the list's folder; for a list read from a
        // descriptor, from the current one. They are opened from the folder's descriptor, so
        // that a long name or a folder deep down opens as it does from the current folder.
        const bool inCurrentFolder = descriptor_ >= 0;
        const std::string folder = inCurrentFolder ? std::string() : ListFolderOf(list_);
        const TListFolder listFolder(inCurrentFolder ? std::string() : list_);
        // The files are read as the first ones listed say (see read_plan.h): the engine
        // starts once they are known.
        std::optional<TFileCheckEngine<TCheckEntry>> engine;
        std::vector<std::pair<TCheckEntry, bool>> firstEntries;
        std::vector<std::string> sample;
        const auto start = [&] {
            engine.emplace(ChooseReadPlan(options_.jobs, folder, listFolder.Descriptor(), sample,
                                          TSystemReadProbe()));
            for (auto& [entry, needsWork] : firstEntries) {
                while (engine->Full())
                    ReportFirst(*engine);
                engine->Add(std::move(entry), needsWork);
            }
            firstEntries.clear();
        };
        const auto add = [&](TCheckEntry entry, bool needsWork) {
            if (!engine) {
                if (needsWork)
                    sample.push_back(entry.work.path);
                firstEntries.emplace_back(std::move(entry), needsWork);
                if (sample.size() >= kReadPlanSample)
                    start();
                return;
            }
            while (engine->Full())
                ReportFirst(*engine);
            engine->Add(std::move(entry), needsWork);
        };
        const auto reportAll = [&] {
            if (!engine && firstEntries.empty())
                return; // no entry: no plan to choose, no workers to start
            if (!engine)
                start();
            while (!engine->Empty())
                ReportFirst(*engine);
        };
        TKeptListLine line;
        std::uint64_t lineNumber = 0;
        try {
            while (reader->ReadLine(line)) {
                ++lineNumber;
                TListEntry listed = ReadListEntry(line, rules_);
                // As coreutils has it, a list on standard input cannot name standard input.
                if (fromStandardInput_ && listed.kind == TListLineKind::Entry && listed.name == "-")
                    listed.kind = TListLineKind::NotAChecksumLine;
                if (listed.kind == TListLineKind::Comment || listed.kind == TListLineKind::Blank)
                    continue;
                // As md5sum counts it: a line that is no MD5 line is improperly formatted,
                // not a file that failed.
                const bool improper = listed.kind == TListLineKind::NotAChecksumLine;
                TCheckEntry entry;
                entry.lineNumber = lineNumber;
                entry.improper = improper;
                if (!improper) {
                    entry.work.path = listed.name;
                    entry.work.folder = listFolder.Descriptor();
                    entry.name = std::move(listed.name);
                    entry.work.sum = std::move(listed.sum);
                    entry.work.algorithm = listed.algorithm;
                    entry.work.otherAlgorithm = listed.otherAlgorithm;
                    entry.nameTooLong = listed.nameTooLong;
                    // A name no path can hold is not opened.
                    if (listed.nameTooLong)
                        entry.work.result = OpenOrReadFailure(ENAMETOOLONG, "");
                }
                entry.lineAlgorithm = improper ? lineAlgorithm_ : listed.algorithm;
                if (!improper && !rules_.naming.algorithm)
                    lineAlgorithm_ = listed.algorithm;
                const bool needsWork = !improper && !entry.nameTooLong;
                add(std::move(entry), needsWork);
            }
        } catch (const EInOutError&) {
            // What was read before the error is still reported, in order.
            reportAll();
            throw;
        }
        reportAll();
    }

    void ReportFirst(TFileCheckEngine<TCheckEntry>& engine) {
        Report(*engine.First()); // never stopped
        engine.DropFirst();
    }

    void Report(const TCheckEntry& entry) {
        if (entry.improper) {
            ++tally_.improperLines;
            if (options_.verbosity == TCheckVerbosity::Warn)
                Message(shownList_ + ": " + std::to_string(entry.lineNumber) +
                        ": improperly formatted " + CoreutilsTag(entry.lineAlgorithm) +
                        " checksum line");
            return;
        }
        ++tally_.properLines;
        switch (CoreutilsVerdict(entry.work.result)) {
        case TCoreutilsVerdict::OK:
            ++tally_.verified;
            if (options_.verbosity == TCheckVerbosity::Normal ||
                options_.verbosity == TCheckVerbosity::Warn)
                Result(entry.name, "OK");
            return;
        case TCoreutilsVerdict::Failed:
            ++tally_.verified;
            ++tally_.mismatched;
            Result(entry.name, "FAILED");
            return;
        case TCoreutilsVerdict::Missing:
            if (options_.ignoreMissing)
                return;
            [[fallthrough]];
        case TCoreutilsVerdict::FailedOpenOrRead:
            ++tally_.unreadable;
            Message(MessageName(entry.name) + (entry.nameTooLong ? kCutNameMark : "") + ": " +
                    entry.work.result.reason);
            Result(entry.name, "FAILED open or read", entry.nameTooLong);
            return;
        }
    }

    // The closing messages; true when the list passed.
    bool Conclude() {
        if (tally_.properLines == 0) {
            Message(shownList_ + ": no properly formatted checksum lines found");
            return false;
        }
        if (options_.verbosity != TCheckVerbosity::Status) {
            if (tally_.improperLines > 0)
                Message("WARNING: " + Plural(tally_.improperLines, " line is", " lines are") +
                        " improperly formatted");
            if (tally_.unreadable > 0)
                Message("WARNING: " + Plural(tally_.unreadable, " listed file", " listed files") +
                        " could not be read");
            if (tally_.mismatched > 0)
                Message("WARNING: " +
                        Plural(tally_.mismatched, " computed checksum", " computed checksums") +
                        " did NOT match");
            if (options_.ignoreMissing && tally_.verified == 0)
                Message(shownList_ + ": no file was verified");
        }
        return tally_.verified > 0 && tally_.mismatched == 0 && tally_.unreadable == 0 &&
               !(options_.strict && tally_.improperLines > 0);
    }

    // cut: the name is held cut short, and shows so.
    void Result(const std::string& name, const char* verdict, bool cut = false) {
        if (options_.verbosity == TCheckVerbosity::Status)
            return;
        const std::string shown = ResultLineName(name) + (cut ? kCutNameMark : "");
        std::fwrite(shown.data(), 1, shown.size(), out_);
        std::fprintf(out_, ": %s\n", verdict);
    }

    // A line on standard error; what stands on standard output comes first, so that
    // both read in order where they go to the same place.
    void Message(const std::string& text) {
        std::fflush(out_);
        const std::string line = "MKSUMW: " + text + "\n";
        std::fwrite(line.data(), 1, line.size(), err_);
    }

    const TCheckOptions& options_;
    std::FILE* out_;
    std::FILE* err_;
    const bool fromStandardInput_;
    const int descriptor_; // the list's descriptor, or -1 for a list opened by its path
    TListLineRules rules_;
    // What the list's lines are, as far as it is known: its name's algorithm, else that of
    // the latest checksum line.
    TChecksumAlgorithm lineAlgorithm_;
    const std::string list_;
    const std::string shownList_;
    TTally tally_;
};

} // namespace

bool CheckList(const std::string& list, const TCheckOptions& options, TCoreutilsLines& lines,
               std::FILE* out, std::FILE* err) {
    return TListCheck(list, options, lines, out, err).Run();
}
