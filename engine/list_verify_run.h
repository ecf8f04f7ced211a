#pragma once
// The verification of a checksum list for the window: the list is read as the window
// reads it (comments and blank lines skipped) and its files are hashed ahead on worker
// threads, many at once in lanes where the read plan says so, by the window's rules (a
// file is read to the size it gives; one that comes short cannot be read), while the
// window takes the results in list order, a few at a time, between its events. The window
// never sleeps long on a file: it looks at the progress of the file it waits on instead.

#include "checksum_list/list_entry.h"
#include "checksum_list/list_reader.h"
#include "checksum_list/listed_path.h"
#include "checksum_list/verify_entry.h"
#include "engine/file_progress.h"
#include "engine/lane_file_checks.h"
#include "engine/listed_sizes.h"
#include "engine/ordered_verifier.h"
#include "engine/read_plan.h"
#include "engine/ring_queue.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class TListVerifyRun {
public:
    using TTake = std::function<void(const TListEntry& entry, const TEntryCheck& check)>;

    // Opens the list; throws EInOutError (or ENotAListFileError) as TListReader does.
    // probe decides how the files are read, from the first ones listed.
    explicit TListVerifyRun(const std::string& listPath, std::unique_ptr<TReadProbe> probe =
                                                             std::make_unique<TSystemReadProbe>());
    ~TListVerifyRun();
    TListVerifyRun(const TListVerifyRun&) = delete;
    TListVerifyRun& operator=(const TListVerifyRun&) = delete;

    // Reads lines while there is room for them, then gives take the results ready at the
    // front, in list order, at most most of them, waiting at most wait for the first.
    // Returns false once every entry of the list has been given. Throws EInOutError when
    // the list cannot be read further; the entries before the error have been given.
    bool Step(const TTake& take, std::chrono::milliseconds wait, std::size_t most);

    // The file whose result the run waits for: its size and the bytes hashed so far; (0, 0)
    // while there is none.
    std::pair<std::int64_t, std::int64_t> WaitedFileProgress() const;

    // How many entries the list holds, once a look ahead on a thread of its own has read
    // it to its end; 0 until then, and when that look could not read it.
    std::int64_t ListedEntries() const { return listed_.load(std::memory_order_relaxed); }
    // The sum of the sizes of the files listed, once WantBytes was called and a thread of
    // its own has asked for each (see TListedSizes: at the lowest priority, so on a busy
    // machine the sum may come late or only once the run is done; never for files read one
    // after another from a spinning disk); -1 until then, and when it could not read the
    // list.
    std::int64_t ListedBytes() const { return sizes_.Bytes(); }
    // The sum of the sizes is wanted: a short run never asks for it.
    void WantBytes() { sizes_.Wanted(); }
    // The bytes hashed of the files whose results were given, and of the file waited on.
    std::int64_t BytesDone() const;

    // Ends the work, from any thread, within one piece of each file in flight; the entries
    // not yet given are never given.
    void Stop();

private:
    struct TEntry {
        TListEntry listed;
        TEntryCheck check;
        std::shared_ptr<TFileProgress> progress; // for an entry whose file is read
    };
    using TVerifier = TOrderedVerifier<TEntry>;

    void LookAhead(const std::string& listPath);
    TListedSizes::TWalk ListedFiles(const std::string& listPath) const;
    void Check(TEntry& entry, const THashStop& stop) const;
    // Starts the entry's check in the lanes, or checks it at once; true when in the lanes.
    bool Begin(TLaneFileChecks& checks, TEntry& entry, std::size_t slot,
               const THashStop& stop) const;
    // Reads lines into the verifier while it has room; the verifier starts once the first
    // files are known.
    void Feed();
    void Start();
    void Add(TEntry entry, bool needsWork);
    // Moves the entries read ahead into the verifier, as far as it has room.
    void HandOn();

    const TListFolder listFolder_; // opened before anything runs, so nothing can move it
    const std::string folder_;
    TListReader reader_;
    TListLineRules rules_;
    std::unique_ptr<TReadProbe> probe_;
    bool listEnded_ = false;
    std::exception_ptr readError_; // thrown once the entries before it are given
    // Entries read and not yet in the verifier: those read before it started, which may
    // be more than its window holds.
    TRingQueue<std::pair<TEntry, bool>> waiting_;
    std::vector<std::string> sample_;
    // The results taken from the verifier and not yet given, in list order.
    TRingQueue<TEntry> done_;
    // The progress of each entry read and not yet given, in list order (none for an entry
    // whose file is not read).
    TRingQueue<std::shared_ptr<TFileProgress>> held_;
    std::unique_ptr<TVerifier> verifier_;
    std::int64_t bytesTaken_ = 0;
    std::atomic<std::int64_t> listed_{0};
    std::atomic<bool> ending_{false};
    TListedSizes sizes_;
    std::thread counter_; // the look ahead
};
