/*
 * Checks the files a checksum list names on worker threads and hands the outcomes out from the
 * front of the verifier's window. Step drives it all: Feed reads lines, Add holds the first
 * entries back, and Start picks a read plan from them and creates the verifier. A separate thread
 * counts the list's entries meanwhile. held_ keeps one progress record per entry in the verifier,
 * in the same order, so both must grow and shrink together.
 */
#include "verification/md5_list_run.h"

#include "checksum_list/checksum_list_name.h"
#include "checksum_list/text_file_error.h"

#include <utility>

namespace {

constexpr std::size_t kLinesBeforeStart = 4096;

// The file the worker thread is hashing, for the progress callback, which has no context.
thread_local TFileProgress* tHashedFile = nullptr;

// Runs on the hashing thread, so the thread-local pointer leads to that worker's own file. The two
// stores are independent: a reader may see a new size beside an old position.
void NoteProgress(std::int32_t, std::int64_t size, std::int64_t position) {
    if (tHashedFile == nullptr)
        return;
    tHashedFile->size.store(size, std::memory_order_relaxed);
    tHashedFile->position.store(position, std::memory_order_relaxed);
}

} // namespace

TMD5ListRun::TMD5ListRun(const std::string& md5Path, std::unique_ptr<TReadProbe> probe)
    : listFolder_(md5Path), folder_(ListFolderOf(md5Path)), reader_(md5Path),
      probe_(std::move(probe)) {
    rules_.naming = ListNamingOf(md5Path);
    // The counter opens the list a second time with its own copies of path and rules, so it shares
    // only ending_ and listed_ with the run.
    counter_ = std::thread([this, md5Path, rules = rules_] {
        try {
            TMD5FileReader reader(md5Path);
            TMD5KeptLine line;
            std::int64_t entries = 0;
            while (!ending_.load(std::memory_order_relaxed) && reader.ReadLine(line)) {
                const TListLineKind kind = ReadListEntry(line, rules).kind;
                if (kind != TListLineKind::Comment && kind != TListLineKind::Blank)
                    ++entries;
            }
            // A count cut short by the end of the run is not published.
            if (!ending_.load(std::memory_order_relaxed))
                listed_.store(entries, std::memory_order_relaxed);
        } catch (const std::exception&) {
            // The run itself reports what is wrong with the list.
        }
    });
}

TMD5ListRun::~TMD5ListRun() {
    // Set before the join, so that the counter leaves after its current line instead of reading a
    // long list to its end.
    ending_ = true;
    counter_.join();
    Stop();
}

void TMD5ListRun::Check(TEntry& entry, const THashStop& stop) const {
    // An empty name names the list's folder, as its joined path did: no file to read.
    const std::string path = entry.listed.name.empty() ? "." : entry.listed.name;
    tHashedFile = entry.progress.get();
    try {
        entry.outcome = CheckEntry(path, entry.listed.sum, NoteProgress, stop,
                                   entry.listed.algorithm, listFolder_.Descriptor())
                            .outcome;
    } catch (const EStopped&) {
        // The entry gets no outcome: nobody takes it any more.
    }
    tHashedFile = nullptr;
}

void TMD5ListRun::Start() {
    const TReadPlan plan =
        ChooseReadPlan(std::nullopt, folder_, listFolder_.Descriptor(), sample_, *probe_);
    // Always on worker threads, even one, so that the window never hashes.
    verifier_ = std::make_unique<TVerifier>(
        plan.jobs, plan.window, [](TEntry&) {},
        [this](TVerifier::TShare& share) {
            for (std::size_t slot; (slot = share.Claim(true)) != TVerifier::TShare::kNone;) {
                Check(share.At(slot), share.Stop());
                share.Finish(slot);
            }
        });
    // Entries held back go in first, in list order, ahead of what Feed reads next.
    for (auto& [entry, needsWork] : firstEntries_) {
        // Copied before entry is moved from.
        held_.push_back(entry.progress);
        verifier_->Add(std::move(entry), needsWork);
    }
    firstEntries_.clear();
}

// Until the verifier exists, entries wait in firstEntries_, and only those with a file to read
// enter the sample. With 4096 entries that all failed unopened, the run starts on an empty sample.
void TMD5ListRun::Add(TEntry entry, bool needsWork) {
    if (verifier_) {
        held_.push_back(entry.progress);
        verifier_->Add(std::move(entry), needsWork);
        return;
    }
    if (needsWork)
        sample_.push_back(entry.listed.name.empty() ? "." : entry.listed.name);
    firstEntries_.emplace_back(std::move(entry), needsWork);
    // Lines that name no file are held only so long before the files are read.
    if (sample_.size() >= kReadPlanSample || firstEntries_.size() >= kLinesBeforeStart)
        Start();
}

// Reads until the window is full or the list ends. On return verifier_ is set, since a list too
// short to trigger Add's start is started at the end here, even with no entries; Step relies on
// that.
void TMD5ListRun::Feed() {
    TMD5KeptLine line;
    while (!listEnded_ && !(verifier_ && verifier_->Full())) {
        try {
            if (!reader_.ReadLine(line)) {
                listEnded_ = true;
                break;
            }
        } catch (const EInOutError&) {
            // Kept rather than thrown, so that the entries read before the error still get their
            // outcomes; Step throws it after the last one.
            readError_ = std::current_exception();
            listEnded_ = true;
            break;
        }
        TEntry entry;
        entry.listed = ReadListEntry(line, rules_);
        if (entry.listed.kind == TListLineKind::Comment ||
            entry.listed.kind == TListLineKind::Blank)
            continue;
        // An entry that fails without being opened still passes through the verifier, which keeps
        // its place among the others.
        if (const std::optional<TEntryCheck> failure = FailsUnopened(entry.listed)) {
            entry.outcome = failure->outcome;
            Add(std::move(entry), false);
            continue;
        }
        entry.progress = std::make_shared<TFileProgress>();
        Add(std::move(entry), true);
    }
    if (listEnded_ && !verifier_)
        Start();
}

// Returns true while more may come. Only the first entry is waited for: with most at 3 and two
// entries ready, both are taken, the third query gives null at once and the result is true.
bool TMD5ListRun::Step(const TTake& take, std::chrono::milliseconds wait, std::size_t most) {
    Feed();
    for (std::size_t given = 0; given < most && !verifier_->Empty(); ++given) {
        TEntry* first = verifier_->FirstWithin(given == 0 ? wait : std::chrono::milliseconds(0));
        if (first == nullptr)
            return true;
        // The references point into the entry, so it is dropped only after take returns.
        take(first->listed, first->outcome);
        verifier_->DropFirst();
        held_.pop_front();
        Feed();
    }
    if (!listEnded_ || !verifier_->Empty())
        return true;
    // The exchange clears the error, so it is thrown once and a further Step returns false.
    if (readError_)
        std::rethrow_exception(std::exchange(readError_, nullptr));
    return false;
}

std::pair<std::int64_t, std::int64_t> TMD5ListRun::WaitedFileProgress() const {
    // An entry that needs no hashing has a null progress record.
    if (held_.empty() || !held_.front())
        return {0, 0};
    const TFileProgress& file = *held_.front();
    return {file.size.load(std::memory_order_relaxed),
            file.position.load(std::memory_order_relaxed)};
}

void TMD5ListRun::Stop() {
    if (verifier_)
        verifier_->Stop();
}
