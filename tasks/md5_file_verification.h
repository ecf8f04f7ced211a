#pragma once
// The loop of a verification: every entry of an MD5 file checked in turn, comments and
// blank lines skipped. The window shows each entry as it starts and as it ends; the
// counts stay readable when the run ends by a stop or a failure.

#include "checksum_list/list_entry.h"
#include "checksum_list/verify_entry.h"
#include "tasks/stop_request.h"

#include <functional>
#include <string>

class TMD5FileVerification {
public:
    TMD5FileVerification(THashProgress progress, TStopRequest& stop)
        : progress_(progress), stop_(stop) {}

    // Before an entry is hashed, with the number of entries checked so far.
    std::function<void(int entriesDone)> EntryStarts = [](int) {};
    // After it, with the entry as read and what became of it.
    std::function<void(const TListEntry& entry, TEntryOutcome outcome)> EntryDone =
        [](const TListEntry&, TEntryOutcome) {};

    // Relative names are taken from the folder of the MD5 file. Between entries pending
    // events run when due and a stop request ends the run with EStopped; the entry being
    // hashed then gets no outcome. Throws EInOutError when the MD5 file cannot be opened
    // or read.
    void Run(const std::string& md5Path);

    int Entries() const { return entries_; }
    int Failures() const { return failures_; }

private:
    THashProgress progress_;
    TStopRequest& stop_;
    int entries_ = 0;
    int failures_ = 0;
};
