#include "check/list_check.h"

#include "check/lane_file_checks.h"
#include "check/listed_file_check.h"
#include "check/ordered_verifier.h"
#include "check/shown_name.h"
#include "digest/md5_lane_choice.h"
#include "platform/rotational_disk.h"
#include "platform/usable_processors.h"
#include "tasks/listed_path.h"
#include "tasks/md5_file_reader.h"
#include "tasks/md5_list_entry.h"
#include "tasks/text_file_error.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// Entries in flight for each job: enough that a large file at the front does not hold
// the other workers for long, few enough that memory stays small.
constexpr std::size_t kWindowPerJob = 32;

struct TCheckEntry {
    bool improper = false;
    std::uint64_t lineNumber = 0;
    std::string name; // as listed
    std::string path; // where it is opened, when relative from folder
    int folder = -1;  // a descriptor of the list's folder
    std::string sum;
    bool nameTooLong = false; // the name can name no file: it is not opened
    TFileCheck result;
};

struct TTally {
    std::uint64_t properLines = 0;
    std::uint64_t improperLines = 0;
    std::uint64_t verified = 0;
    std::uint64_t mismatched = 0;
    std::uint64_t unreadable = 0;
};

// An entry whose name can name no file fails without being opened.
bool FailsUnopened(TCheckEntry& entry) {
    if (!entry.nameTooLong)
        return false;
    entry.result = TFileCheck{TFileCheckOutcome::Unreadable, std::strerror(ENAMETOOLONG)};
    return true;
}

// A worker thread's share of the window: many files at once, in the lanes of one core.
void CheckInLanes(TOrderedVerifier<TCheckEntry>::TShare& share) {
    using TShare = TOrderedVerifier<TCheckEntry>::TShare;
    TLaneFileChecks checks;
    std::vector<std::size_t> done;
    for (;;) {
        while (checks.HasRoom()) {
            const bool idle = !checks.Busy();
            const std::size_t slot = share.Claim(idle);
            if (slot == TShare::kNone) {
                if (idle)
                    return; // the list is done
                break;
            }
            TCheckEntry& entry = share.At(slot);
            if (FailsUnopened(entry) ||
                !checks.Start(entry.path, entry.sum, &entry.result, slot, entry.folder))
                share.Finish(slot);
        }
        checks.Run(done);
        for (std::size_t slot : done)
            share.Finish(slot);
        done.clear();
    }
}

std::string Plural(std::uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + (count == 1 ? one : many);
}

class TListCheck {
public:
    TListCheck(const std::string& list, const TCheckOptions& options, std::FILE* out,
               std::FILE* err)
        : options_(options), out_(out), err_(err), fromStandardInput_(list == "-"), list_(list),
          shownList_(MessageName(fromStandardInput_ ? "standard input" : list)) {}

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
        std::unique_ptr<TMD5FileReader> reader =
            fromStandardInput_ ? std::make_unique<TMD5FileReader>(0, "standard input")
                               : std::make_unique<TMD5FileReader>(list_);
        // Relative names are taken from the list's folder; for standard input, from the
        // current one. They are opened from the folder's descriptor, so that a long name or
        // a folder deep down opens as it does from the current folder.
        const std::string folder = fromStandardInput_ ? std::string() : ListFolderOf(list_);
        const TListFolder listFolder(fromStandardInput_ ? std::string() : list_);
        // On a spinning disk, files are read one after another; elsewhere each job hashes
        // many files at once in lanes, so even a single job keeps a window of entries.
        const bool oneAtATime =
            !options_.jobs && OnRotationalDisk(fromStandardInput_ ? "." : folder);
        const unsigned jobs = oneAtATime ? 1 : options_.jobs.value_or(UsableProcessors());
        const bool inLanes = !oneAtATime && !Md5LanesOff();
        TOrderedVerifier<TCheckEntry> verifier(
            jobs, jobs == 1 && !inLanes ? 1 : kWindowPerJob * jobs,
            [](TCheckEntry& entry) {
                if (!FailsUnopened(entry))
                    entry.result = CheckListedFile(entry.path, entry.sum, entry.folder);
            },
            inLanes ? CheckInLanes : TOrderedVerifier<TCheckEntry>::TWorker());
        TMD5KeptLine line;
        std::uint64_t lineNumber = 0;
        try {
            while (reader->ReadLine(line)) {
                ++lineNumber;
                TMD5ListEntry listed = ReadMD5ListEntry(line);
                if (listed.kind == TMD5ListLineKind::Comment ||
                    listed.kind == TMD5ListLineKind::Blank)
                    continue;
                while (verifier.Full())
                    ReportFirst(verifier);
                // As md5sum counts it: a line that is no MD5 line is improperly formatted,
                // not a file that failed.
                const bool improper = listed.kind == TMD5ListLineKind::NotMD5Line;
                TCheckEntry entry;
                entry.lineNumber = lineNumber;
                entry.improper = improper;
                if (!improper) {
                    entry.path = listed.name;
                    entry.folder = listFolder.Descriptor();
                    entry.name = std::move(listed.name);
                    entry.sum = std::move(listed.sum);
                    entry.nameTooLong = listed.nameTooLong;
                }
                verifier.Add(std::move(entry), !improper);
            }
        } catch (const EInOutError&) {
            // What was read before the error is still reported, in order.
            while (!verifier.Empty())
                ReportFirst(verifier);
            throw;
        }
        while (!verifier.Empty())
            ReportFirst(verifier);
    }

    void ReportFirst(TOrderedVerifier<TCheckEntry>& verifier) {
        Report(verifier.First());
        verifier.DropFirst();
    }

    void Report(const TCheckEntry& entry) {
        if (entry.improper) {
            ++tally_.improperLines;
            if (options_.verbosity == TCheckVerbosity::Warn)
                Message(shownList_ + ": " + std::to_string(entry.lineNumber) +
                        ": improperly formatted MD5 checksum line");
            return;
        }
        ++tally_.properLines;
        switch (entry.result.outcome) {
        case TFileCheckOutcome::Matched:
            ++tally_.verified;
            if (options_.verbosity == TCheckVerbosity::Normal ||
                options_.verbosity == TCheckVerbosity::Warn)
                Result(entry.name, "OK");
            return;
        case TFileCheckOutcome::DifferentSum:
            ++tally_.verified;
            ++tally_.mismatched;
            Result(entry.name, "FAILED");
            return;
        case TFileCheckOutcome::Missing:
            if (options_.ignoreMissing)
                return;
            [[fallthrough]];
        case TFileCheckOutcome::Unreadable:
            ++tally_.unreadable;
            Message(MessageName(entry.name) + (entry.nameTooLong ? kCutNameMark : "") + ": " +
                    entry.result.reason);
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
    const std::string list_;
    const std::string shownList_;
    TTally tally_;
};

} // namespace

bool CheckList(const std::string& list, const TCheckOptions& options, std::FILE* out,
               std::FILE* err) {
    return TListCheck(list, options, out, err).Run();
}
