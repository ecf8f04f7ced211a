#include "engine/list_verify_run.h"

#include "checksum_list/checksum_list_name.h"
#include "checksum_list/text_file_error.h"
#include "engine/lane_share.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::size_t kLinesBeforeStart = 4096;

// The file the worker thread is hashing, for the progress callback, which has no context.
thread_local TFileProgress* tHashedFile = nullptr;

void NoteProgress(std::int32_t, std::int64_t size, std::int64_t position) {
    if (tHashedFile != nullptr)
        tHashedFile->Note(size, position);
}

// An empty name names the list's folder, as its joined path did: no file to read.
std::string PathOf(const TListEntry& entry) {
    return entry.name.empty() ? "." : entry.name;
}

// A descriptor of the sizes' thread's own, closed when it ends.
struct TOwnDescriptor {
    int fd;
    ~TOwnDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

// The files the list names, read from the list again: the run goes on meanwhile.
TListedSizes::TWalk TListVerifyRun::ListedFiles(const std::string& listPath) const {
    auto own =
        std::make_shared<TOwnDescriptor>(::fcntl(listFolder_.Descriptor(), F_DUPFD_CLOEXEC, 0));
    return [own, listPath, rules = rules_](const TListedSizes::TAsk& ask,
                                           const std::function<bool()>& ending) {
        if (own->fd < 0)
            throw std::runtime_error("no descriptor of the list's folder");
        TListReader reader(listPath);
        TKeptListLine line;
        while (!ending() && reader.ReadLine(line)) {
            const TListEntry entry = ReadListEntry(line, rules);
            // A name holding a NUL byte names no file (nor the shorter name it holds); an
            // empty name names the list's folder.
            if (entry.kind != TListLineKind::Entry || FailsUnopened(entry) ||
                entry.name.find('\0') != std::string::npos || entry.name.empty())
                continue;
            ask(own->fd, entry.name.c_str());
        }
    };
}

TListVerifyRun::TListVerifyRun(const std::string& listPath, std::unique_ptr<TReadProbe> probe)
    : listFolder_(listPath), folder_(ListFolderOf(listPath)),
      reader_(listPath), rules_{ListNamingOf(listPath), nullptr, std::nullopt},
      probe_(std::move(probe)), sizes_(ListedFiles(listPath)) {
    counter_ = std::thread([this, listPath] { LookAhead(listPath); });
}

void TListVerifyRun::LookAhead(const std::string& listPath) {
    const auto ending = [this] { return ending_.load(std::memory_order_relaxed); };
    try {
        TListReader reader(listPath);
        TKeptListLine line;
        std::int64_t entries = 0;
        while (!ending() && reader.ReadLine(line)) {
            const TListLineKind kind = ListLineKind(line, rules_);
            if (kind != TListLineKind::Comment && kind != TListLineKind::Blank)
                ++entries;
        }
        if (!ending())
            listed_.store(entries, std::memory_order_relaxed);
    } catch (const std::exception&) {
        // The run itself reports what is wrong with the list.
    }
}

TListVerifyRun::~TListVerifyRun() {
    ending_ = true;
    counter_.join();
    Stop();
}

void TListVerifyRun::Check(TEntry& entry, const THashStop& stop) const {
    const TChecksumAlgorithm first = entry.listed.algorithm;
    try {
        // The row names the algorithm that matched. A second hashing of the file leaves
        // its progress whole, as the first told it, so that the run's bytes never go back.
        entry.check = CheckEitherAlgorithm(
            entry.listed.algorithm, entry.listed.otherAlgorithm, [&](TChecksumAlgorithm each) {
                tHashedFile = each == first ? entry.progress.get() : nullptr;
                return CheckEntry(PathOf(entry.listed), entry.listed.sum, NoteProgress, stop, each,
                                  listFolder_.Descriptor());
            });
    } catch (const EStopped&) {
        // The entry gets no outcome: nobody takes it any more.
    }
    tHashedFile = nullptr;
}

bool TListVerifyRun::Begin(TLaneFileChecks& checks, TEntry& entry, std::size_t slot,
                           const THashStop& stop) const {
    // The lanes are MD5's; a file of another algorithm is hashed here and now.
    if (entry.listed.algorithm != TChecksumAlgorithm::MD5) {
        Check(entry, stop);
        return false;
    }
    return checks.Start(PathOf(entry.listed), entry.listed.sum, &entry.check, slot,
                        listFolder_.Descriptor(), entry.progress.get());
}

void TListVerifyRun::Start() {
    const TReadPlan plan =
        ChooseReadPlan(std::nullopt, folder_, listFolder_.Descriptor(), sample_, *probe_);
    // Always on worker threads, even one, so that the window never hashes.
    TVerifier::TWorker oneAtATime = [this](TVerifier::TShare& share) {
        for (std::size_t slot; (slot = share.Claim(true)) != TVerifier::TShare::kNone;) {
            Check(share.At(slot), share.Stop());
            share.Finish(slot);
        }
    };
    TVerifier::TWorker inLanes = [this](TVerifier::TShare& share) {
        CheckShareInLanes(share, TReadRule::ToItsSize,
                          [this, &share](TLaneFileChecks& checks, TEntry& entry, std::size_t slot) {
                              return Begin(checks, entry, slot, share.Stop());
                          });
    };
    verifier_ = std::make_unique<TVerifier>(
        plan.jobs, RunWindowOf(plan), [](TEntry&) {}, plan.inLanes ? inLanes : oneAtATime);
    sizes_.PlanChosen(plan);
}

void TListVerifyRun::Add(TEntry entry, bool needsWork) {
    if (!verifier_ && needsWork)
        sample_.push_back(PathOf(entry.listed));
    held_.push_back(entry.progress);
    waiting_.emplace_back(std::move(entry), needsWork);
    // Lines that name no file are held only so long before the files are read.
    if (!verifier_ && (sample_.size() >= kReadPlanSample || waiting_.size() >= kLinesBeforeStart))
        Start();
}

void TListVerifyRun::HandOn() {
    if (verifier_ && !waiting_.empty())
        verifier_->AddFrom(waiting_);
}

void TListVerifyRun::Feed() {
    TKeptListLine line;
    // Lines are read until the verifier starts, then while it has room; they go to it
    // together.
    HandOn();
    while (!listEnded_ && !(verifier_ && waiting_.size() >= verifier_->Room())) {
        try {
            if (!reader_.ReadLine(line)) {
                listEnded_ = true;
                break;
            }
        } catch (const EInOutError&) {
            readError_ = std::current_exception();
            listEnded_ = true;
            break;
        }
        TEntry entry;
        entry.listed = ReadListEntry(line, rules_);
        if (entry.listed.kind == TListLineKind::Comment ||
            entry.listed.kind == TListLineKind::Blank)
            continue;
        if (const std::optional<TEntryCheck> failure = FailsUnopened(entry.listed)) {
            entry.check = *failure;
            Add(std::move(entry), false);
            continue;
        }
        entry.progress = std::make_shared<TFileProgress>();
        Add(std::move(entry), true);
    }
    if (listEnded_ && !verifier_)
        Start();
    HandOn();
}

bool TListVerifyRun::Step(const TTake& take, std::chrono::milliseconds wait, std::size_t most) {
    Feed();
    for (std::size_t given = 0; given < most; ++given) {
        const auto next = verifier_->NextDone(
            done_, given == 0 ? wait : std::chrono::milliseconds(0), [this] { Feed(); });
        if (next == TVerifier::TNext::NoneYet)
            break;
        if (next == TVerifier::TNext::Stopped)
            return true;
        const TEntry& first = done_.front();
        take(first.listed, first.check);
        if (first.progress)
            bytesTaken_ += first.progress->position.load(std::memory_order_relaxed);
        done_.pop_front();
        held_.pop_front();
    }
    if (!listEnded_ || !verifier_->Empty() || !done_.empty())
        return true;
    if (readError_)
        std::rethrow_exception(std::exchange(readError_, nullptr));
    return false;
}

std::pair<std::int64_t, std::int64_t> TListVerifyRun::WaitedFileProgress() const {
    return WaitedFileProgressOf(held_);
}

std::int64_t TListVerifyRun::BytesDone() const {
    return bytesTaken_ + WaitedFileProgress().second;
}

void TListVerifyRun::Stop() {
    if (verifier_)
        verifier_->Stop();
}
