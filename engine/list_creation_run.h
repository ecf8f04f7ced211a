#pragma once
// The creation of a checksum list for the window: the files are walked ahead on a thread
// of their own in the order of the list's lines (TCreationWalkAhead), and opened and
// hashed ahead on worker threads (picked files are opened by the walk), many at once in
// the lanes of the multi-buffer MD5 hasher where the read plan says so, while the window
// takes the lines in order, a few at a time, between its events. At most the plan's window
// of files, and the picked files the walk holds ahead, are held open. A file that cannot
// be read is noted, or with picked files ends the run, exactly where the one-by-one loop
// would meet it.

#include "digest/checksum_algorithm.h"
#include "engine/creation_walk_ahead.h"
#include "engine/file_progress.h"
#include "engine/list_verify_run.h"
#include "engine/listed_sizes.h"
#include "engine/ordered_verifier.h"
#include "engine/read_plan.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TListCreationRun {
public:
    // A file's line is ready: its digest, the name the line gives it and the size it had.
    using TTake = std::function<void(const std::vector<std::uint8_t>& digest, std::string_view name,
                                     std::int64_t size)>;

    struct TUnread {
        std::string path;
        std::string reason; // the system's, in words
    };

    // items, fullPaths, goOn: as TCreationWalk takes them. probe decides how the files
    // are read, from the first ones opened.
    TListCreationRun(std::vector<std::string> items, bool fullPaths, bool goOn,
                     TChecksumAlgorithm algorithm,
                     std::unique_ptr<TReadProbe> probe = std::make_unique<TSystemReadProbe>());
    ~TListCreationRun();
    TListCreationRun(const TListCreationRun&) = delete;
    TListCreationRun& operator=(const TListCreationRun&) = delete;

    // Opens files while there is room for them, then gives take the lines ready at the
    // front, in order, at most most of them, waiting at most wait for the first. Returns
    // false once every file has been given. Throws what ends the run (a picked file that
    // cannot be opened or read, a name no line can hold) once the lines before it are
    // given.
    bool Step(const TTake& take, std::chrono::milliseconds wait, std::size_t most);

    // The file whose line the run waits for: its size and the bytes hashed so far; (0, 0)
    // while there is none.
    std::pair<std::int64_t, std::int64_t> WaitedFileProgress() const;
    // Files given so far, lines and unread alike; the waited file is the next.
    std::int64_t FilesGiven() const { return filesGiven_; }
    // How many files the run lists, once a walk ahead on a thread of its own has counted
    // them all; 0 until then.
    std::int64_t Files() const { return files_.load(std::memory_order_relaxed); }
    // The sum of the sizes of those files, once WantBytes was called and a walk of its own
    // has asked for each (see TListedSizes); -1 until then, and where the files are read
    // one after another from a spinning disk.
    std::int64_t Bytes() const { return sizes_.Bytes(); }
    // The sum of the sizes is wanted: a short run never asks for it.
    void WantBytes() { sizes_.Wanted(); }
    // The bytes hashed of the files given, and of the file waited on.
    std::int64_t BytesDone() const;

    int Skipped() const { return skipped_; }
    // The first of those skipped and why, once the run has given all.
    std::vector<TPassedOver> PassedOver() const { return walk_.PassedOver(); }
    // With goOn, the files and folders that could not be read, in the order met.
    const std::vector<TUnread>& Unread() const { return unread_; }
    std::string FirstFolderName() const { return walk_.FirstFolderName(); }

    // Ends the work, from any thread, within one piece of each file in flight; the lines
    // not yet given are never given.
    void Stop();

private:
    struct TEntry {
        TCreationWalk::TFile file;
        std::vector<std::uint8_t> digest;
        std::exception_ptr failure; // ends the run when the entry is taken
        // The file could not be opened (by a worker) or read.
        std::exception_ptr fileError;
        std::shared_ptr<TFileProgress> progress; // for an entry whose file is read
        bool openedByWalk = false;               // a picked file, held until given
    };
    using TVerifier = TOrderedVerifier<TEntry>;

    // Opens the entry's file when the walk left that to the worker; false when it could
    // not be opened.
    static bool Open(TEntry& entry);
    void Hash(TEntry& entry, const THashStop& stop) const;
    // A file that could not be opened or read, while its error is handled: noted when the
    // run goes on past what cannot be read, else the error is thrown on.
    void NoteUnread(const std::string& path, int systemError, const std::exception& error);
    void HashInLanes(TVerifier::TShare& share) const;
    void Feed();
    // Takes what the walk has given since, waiting at most wait for it.
    void TakeWalked(std::chrono::milliseconds wait);
    void Start();
    void Add(TEntry entry, bool needsWork);
    // Moves the waiting entries into the verifier, as far as it has room.
    void HandOn();
    void Count(const std::vector<std::string>& items, bool goOn);

    TCreationWalkAhead walk_;
    // Given by the walk and not yet opened or held.
    std::deque<TCreationWalkAhead::TStep> walked_;
    bool walkOver_ = false; // the walk has given all it will
    bool goOn_;
    TChecksumAlgorithm algorithm_;
    std::unique_ptr<TReadProbe> probe_;
    bool walkEnded_ = false; // and all it gave was taken
    // Entries taken from the walk and not yet in the verifier: those taken before it
    // started, which may be more than its window holds, and those taken since, handed on
    // together.
    std::deque<std::pair<TEntry, bool>> waiting_;
    std::vector<std::string> sample_;
    // The entries taken from the verifier and not yet given, in order.
    std::deque<TEntry> done_;
    // The progress of each entry opened and not yet given, in order.
    std::deque<std::shared_ptr<TFileProgress>> held_;
    std::unique_ptr<TVerifier> verifier_;
    std::int64_t filesGiven_ = 0;
    int skipped_ = 0;
    std::vector<TUnread> unread_;
    std::int64_t bytesGiven_ = 0;
    std::atomic<std::int64_t> files_{0};
    TListedSizes sizes_;
    std::atomic<bool> ending_{false};
    std::thread counter_; // the walk ahead
};
