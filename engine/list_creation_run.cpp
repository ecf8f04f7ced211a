#include "engine/list_creation_run.h"

#include "digest/digester.h"
#include "digest/md5/md5_lane_hasher.h"
#include "engine/lane_piece.h"
#include "platform/errors.h"
#include "platform/file_exists.h"
#include "platform/folder_walk.h"
#include "platform/path_names.h"

#include <algorithm>
#include <fcntl.h>
#include <utility>

namespace {

// Entries held before the read plan is chosen, when few of them are files to read.
constexpr std::size_t kEntriesBeforeStart = 4096;
// A file hashed alone is read 64 KiB at a time.
constexpr std::size_t kPiece = 65536;
// Files the walk holds ahead of the run: enough to refill the workers' window at once.
constexpr std::size_t kWalkedAhead = 256;

// Reads the file's next piece into buffer as HashStream reads a stream: to the size it
// gives, asked again once that is reached, so a file that grows is read to its new end
// and one that shrinks fails with a short read (EReadError); a file whose size reads 0
// is read until a read gives nothing. Returns the piece's length, at most piece; last: it
// ends the file.
std::size_t ReadPiece(TKnownSizeFileStream& stream, TFileProgress& progress, std::uint8_t* buffer,
                      std::size_t piece, bool& last) {
    std::size_t length = 0;
    if (stream.SizeWhenOpened() == 0) {
        length = stream.Read(buffer, piece);
        last = length == 0;
    } else {
        length = static_cast<std::size_t>(std::clamp<std::int64_t>(
            stream.Size() - stream.Position(), 0, static_cast<std::int64_t>(piece)));
        stream.ReadBuffer(buffer, length);
        last = stream.Position() >= stream.Size();
    }
    progress.size.store(stream.Size(), std::memory_order_relaxed);
    progress.position.store(stream.Position(), std::memory_order_relaxed);
    return length;
}

} // namespace

namespace {

// Walks the items as the run does, on the walk ahead: item(path) for each item that is
// not a folder, folderFile(walk, path) for each file found in a folder. False when ending
// said to stop before the end.
template <class TEnding, class TItem, class TFolderFile>
bool WalkAhead(const std::vector<std::string>& items, const TEnding& ending, const TItem& item,
               const TFolderFile& folderFile) {
    for (const std::string& path : items) {
        if (!FolderExists(path)) {
            item(path);
            continue;
        }
        TFolderWalk walk(path);
        for (;;) {
            if (ending())
                return false;
            try {
                const std::optional<std::string> file = walk.Next();
                if (!file)
                    break;
                folderFile(walk, *file);
            } catch (const EFolderOpenError&) {
                // The run notes it, or ends there.
            }
        }
    }
    return !ending();
}

// The files the items hold, walked again on the sizes' thread: the run goes on meanwhile.
TListedSizes::TWalk FilesOf(std::vector<std::string> items) {
    return [items = std::move(items)](const TListedSizes::TAsk& ask,
                                      const std::function<bool()>& ending) {
        WalkAhead(
            items, ending, [&](const std::string& item) { ask(AT_FDCWD, item.c_str()); },
            [&](const TFolderWalk& walk, const std::string& file) {
                // The name is the end of file, and ends where it does.
                ask(walk.HoldFolderOfLastFile()->fd, BareFileName(file).data());
            });
    };
}

} // namespace

TListCreationRun::TListCreationRun(std::vector<std::string> items, bool fullPaths, bool goOn,
                                   TChecksumAlgorithm algorithm, std::unique_ptr<TReadProbe> probe)
    : walk_(items, fullPaths, goOn, kWalkedAhead), goOn_(goOn), algorithm_(algorithm),
      probe_(std::move(probe)), sizes_(FilesOf(items)) {
    counter_ = std::thread([this, items = std::move(items), goOn] { Count(items, goOn); });
}

TListCreationRun::~TListCreationRun() {
    ending_ = true;
    counter_.join();
    Stop();
}

void TListCreationRun::Count(const std::vector<std::string>& items, bool goOn) {
    std::int64_t files = 0;
    try {
        if (WalkAhead(
                items, [this] { return ending_.load(std::memory_order_relaxed); },
                [&](const std::string& item) {
                    files += !goOn || !FileExists(item) || RegularFileExists(item) ? 1 : 0;
                },
                [&](const TFolderWalk&, const std::string&) { ++files; }))
            files_.store(files, std::memory_order_relaxed);
    } catch (const std::exception&) {
        // The run itself reports what is wrong.
    }
}

bool TListCreationRun::Open(TEntry& entry) {
    if (!entry.file.ToOpen())
        return true;
    try {
        entry.file.Open();
        return true;
    } catch (const EFOpenError&) {
        entry.fileError = std::current_exception();
        return false;
    }
}

void TListCreationRun::Hash(TEntry& entry, const THashStop& stop) const {
    if (!Open(entry))
        return;
    try {
        alignas(64) std::uint8_t buffer[kPiece];
        const std::unique_ptr<TDigester> digester = MakeDigester(algorithm_);
        for (bool last = false; !last;) {
            if (stop.StopRequested())
                return; // the entry gets no line: nobody takes it any more
            digester->Update(buffer,
                             ReadPiece(*entry.file.stream, *entry.progress, buffer, kPiece, last));
        }
        entry.digest.resize(digester->DigestLength());
        digester->Finish(entry.digest.data());
    } catch (const EReadError&) {
        entry.fileError = std::current_exception();
    }
    entry.file.stream.reset();
}

// A worker thread's share of the window: many files at once, in the lanes of one core.
void TListCreationRun::HashInLanes(TVerifier::TShare& share) const {
    using TLaneState = TMD5LaneHasher::TLaneState;
    TMD5LaneHasher hasher;
    const std::size_t width = hasher.Width();
    std::vector<std::size_t> slots(width);
    const std::unique_ptr<std::uint8_t[]> buffers(new std::uint8_t[width * kLanePiece]);
    const auto anyInFlight = [&] {
        for (std::size_t lane = 0; lane < width; ++lane)
            if (hasher.State(lane) != TLaneState::Free)
                return true;
        return false;
    };
    // A file that cannot be read further is given up, its lane freed.
    const auto feed = [&](std::size_t lane) {
        TEntry& entry = share.At(slots[lane]);
        std::uint8_t* buffer = buffers.get() + lane * kLanePiece;
        try {
            bool last = false;
            const std::size_t length =
                ReadPiece(*entry.file.stream, *entry.progress, buffer, kLanePiece, last);
            hasher.Feed(lane, buffer, length, last);
        } catch (const EReadError&) {
            hasher.Drop(lane);
            entry.fileError = std::current_exception();
            entry.file.stream.reset();
            share.Finish(slots[lane]);
        }
    };
    while (!share.Stop().StopRequested()) {
        for (std::size_t lane = 0; lane < width; ++lane) {
            if (hasher.State(lane) != TLaneState::Free)
                continue;
            const bool idle = !anyInFlight();
            const std::size_t slot = share.Claim(idle);
            if (slot == TVerifier::TShare::kNone) {
                if (idle)
                    return; // every file is done, or the work stopped
                break;
            }
            if (!Open(share.At(slot))) {
                share.Finish(slot);
                continue;
            }
            slots[lane] = slot;
            hasher.Start(lane);
            feed(lane);
        }
        hasher.Run();
        for (std::size_t lane = 0; lane < width; ++lane) {
            if (hasher.State(lane) == TLaneState::NeedsBytes) {
                feed(lane);
            } else if (hasher.State(lane) == TLaneState::Finished) {
                TEntry& entry = share.At(slots[lane]);
                const TFileDigest digest = hasher.Take(lane);
                entry.digest.assign(digest.begin(), digest.end());
                entry.file.stream.reset();
                share.Finish(slots[lane]);
            }
        }
    }
}

void TListCreationRun::Start() {
    const std::string folder = sample_.empty() ? std::string(".") : FolderOf(sample_.front());
    const TReadPlan plan = ChooseReadPlan(std::nullopt, folder, AT_FDCWD, sample_, *probe_);
    // Always on worker threads, even one, so that the window never hashes; the lanes
    // are MD5's.
    TVerifier::TWorker worker = [this](TVerifier::TShare& share) {
        for (std::size_t slot; (slot = share.Claim(true)) != TVerifier::TShare::kNone;) {
            Hash(share.At(slot), share.Stop());
            share.Finish(slot);
        }
    };
    if (plan.inLanes && algorithm_ == TChecksumAlgorithm::MD5)
        worker = [this](TVerifier::TShare& share) { HashInLanes(share); };
    verifier_ = std::make_unique<TVerifier>(
        plan.jobs, RunWindowOf(plan), [](TEntry&) {}, worker);
    sizes_.PlanChosen(plan);
}

void TListCreationRun::HandOn() {
    if (verifier_ && !waiting_.empty())
        verifier_->AddFrom(waiting_);
}

void TListCreationRun::Add(TEntry entry, bool needsWork) {
    if (!verifier_ && needsWork)
        sample_.push_back(entry.file.path);
    held_.push_back(entry.progress);
    waiting_.emplace_back(std::move(entry), needsWork);
    if (!verifier_ && (sample_.size() >= kReadPlanSample || waiting_.size() >= kEntriesBeforeStart))
        Start();
}

void TListCreationRun::TakeWalked(std::chrono::milliseconds wait) {
    if (walked_.empty() && !walkOver_)
        walkOver_ = !walk_.Take(walked_, wait);
}

// Files are held until the verifier starts, then while it has room for them; they go to
// it together, so that its workers wake once for many.
void TListCreationRun::Feed() {
    HandOn();
    while (!walkEnded_ && !(verifier_ && waiting_.size() >= verifier_->Room())) {
        TakeWalked(std::chrono::milliseconds(0));
        if (walked_.empty()) {
            walkEnded_ = walkOver_;
            break;
        }
        TCreationWalkAhead::TStep step = std::move(walked_.front());
        walked_.pop_front();
        TEntry entry;
        if (step.failure) {
            // Given once the lines before it are.
            entry.failure = step.failure;
            walkEnded_ = true;
            Add(std::move(entry), false);
            break;
        }
        entry.file = std::move(step.file);
        entry.openedByWalk = entry.file.stream != nullptr;
        const bool needsWork = entry.openedByWalk || entry.file.ToOpen();
        if (needsWork)
            entry.progress = std::make_shared<TFileProgress>();
        Add(std::move(entry), needsWork);
    }
    if (walkEnded_ && !verifier_)
        Start();
    HandOn();
}

void TListCreationRun::NoteUnread(const std::string& path, int systemError,
                                  const std::exception& error) {
    if (!goOn_)
        throw; // the error being handled ends the run
    unread_.push_back({path, UnreadReason(systemError, error)});
}

bool TListCreationRun::Step(const TTake& take, std::chrono::milliseconds wait, std::size_t most) {
    if (done_.empty())
        Feed();
    if (!walkEnded_ && (!verifier_ || (verifier_->Empty() && done_.empty()))) {
        // Nothing to take until the walk gives more.
        TakeWalked(wait);
        Feed();
        return true;
    }
    for (std::size_t given = 0; given < most; ++given) {
        const auto next = verifier_->NextDone(
            done_, given == 0 ? wait : std::chrono::milliseconds(0), [this] { Feed(); });
        if (next == TVerifier::TNext::NoneYet)
            break;
        if (next == TVerifier::TNext::Stopped)
            return true;
        const TEntry entry = std::move(done_.front());
        done_.pop_front();
        held_.pop_front();
        if (entry.openedByWalk)
            walk_.Release();
        if (entry.failure)
            std::rethrow_exception(entry.failure);
        skipped_ = entry.file.skipped;
        if (!entry.file.folder)
            ++filesGiven_;
        if (entry.progress)
            bytesGiven_ += entry.progress->position.load(std::memory_order_relaxed);
        if (entry.fileError) {
            // Where the one-by-one loop would have met it.
            try {
                std::rethrow_exception(entry.fileError);
            } catch (const EFOpenError& error) {
                NoteUnread(entry.file.path, error.SystemError(), error);
            } catch (const EReadError& error) {
                NoteUnread(entry.file.path, error.SystemError(), error);
            }
        } else if (!entry.progress) {
            unread_.push_back({entry.file.path, entry.file.unreadReason});
        } else {
            take(entry.digest, entry.file.name, entry.progress->size.load());
        }
    }
    if (!walkEnded_ || !verifier_->Empty() || !waiting_.empty() || !done_.empty())
        return true;
    skipped_ = walk_.Skipped();
    return false;
}

std::pair<std::int64_t, std::int64_t> TListCreationRun::WaitedFileProgress() const {
    return WaitedFileProgressOf(held_);
}

std::int64_t TListCreationRun::BytesDone() const {
    return bytesGiven_ + WaitedFileProgress().second;
}

void TListCreationRun::Stop() {
    walk_.Stop();
    if (verifier_)
        verifier_->Stop();
}
