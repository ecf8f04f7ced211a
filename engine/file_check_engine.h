#pragma once
// Verifies the files of a list: entries go in in list order and come back in list order,
// each with its check, while the files are hashed ahead on worker threads, many at once in
// the lanes of the multi-buffer MD5 hasher where the read plan says so. At most the plan's
// window of entries is held, so memory does not grow with the list; an entry that fails
// never holds up those after it; a stop ends the work within one piece (64 KiB) of each
// file in flight.
//
//     TFileCheckEngine<TMyEntry> engine(plan); // TMyEntry has a member TFileWork work
//     for each entry: while (engine.Full()) take *engine.First(), engine.DropFirst();
//                     engine.Add(entry, needsWork);
//     then take the rest the same way until engine.Empty().

#include "checksum_list/verify_entry.h"
#include "engine/lane_file_checks.h"
#include "engine/lane_share.h"
#include "engine/listed_file_check.h"
#include "engine/ordered_verifier.h"
#include "engine/read_plan.h"

#include <fcntl.h>
#include <string>

// What the engine does for an entry: the file to hash and the sum to compare.
struct TFileWork {
    std::string path; // where the file is opened, from folder when relative
    int folder = AT_FDCWD;
    std::string sum;
    TChecksumAlgorithm algorithm = TChecksumAlgorithm::MD5; // the one that matched, once checked
    // The check; an entry added without work carries its own.
    TEntryCheck result;
    std::optional<TChecksumAlgorithm> otherAlgorithm = std::nullopt; // as TListEntry has it
};

template <typename Entry> class TFileCheckEngine {
public:
    explicit TFileCheckEngine(const TReadPlan& plan)
        : verifier_(
              plan.jobs, plan.window,
              [this](Entry& entry) { CheckOne(entry.work, verifier_.StopSignal()); },
              plan.inLanes ? CheckInLanes : typename TVerifier::TWorker()) {}

    bool Full() const { return verifier_.Full(); }
    bool Empty() const { return verifier_.Empty(); }
    // Only when !Full(). needsWork: false for an entry whose result is known already.
    void Add(Entry entry, bool needsWork) { verifier_.Add(std::move(entry), needsWork); }
    // The first entry with its check; waits for it. Only when !Empty(). nullptr once
    // stopped, also while it waits.
    Entry* First() { return verifier_.FirstUnlessStopped(); }
    void DropFirst() { verifier_.DropFirst(); }
    // Ends the work, from any thread; no more entries are taken afterwards.
    void Stop() { verifier_.Stop(); }
    const THashStop& StopSignal() const { return verifier_.StopSignal(); }

private:
    using TVerifier = TOrderedVerifier<Entry>;

    static void CheckOne(TFileWork& work, const THashStop& stop) {
        try {
            work.result = CheckEitherAlgorithm(
                work.algorithm, work.otherAlgorithm, [&](TChecksumAlgorithm each) {
                    return CheckListedFile(work.path, work.sum, each, work.folder, stop);
                });
        } catch (const EStopped&) {
            // The entry gets no result: nobody takes it any more.
        }
    }

    // A worker thread's share of the window: many files at once, in the lanes of one core.
    static void CheckInLanes(typename TVerifier::TShare& share) {
        CheckShareInLanes(share, TReadRule::ToItsEnd,
                          [&share](TLaneFileChecks& checks, Entry& entry, std::size_t slot) {
                              TFileWork& work = entry.work;
                              // The lanes are MD5's; a file of another algorithm is hashed
                              // here and now.
                              if (work.algorithm != TChecksumAlgorithm::MD5) {
                                  CheckOne(work, share.Stop());
                                  return false;
                              }
                              return checks.Start(work.path, work.sum, &work.result, slot,
                                                  work.folder);
                          });
    }

    TVerifier verifier_;
};
