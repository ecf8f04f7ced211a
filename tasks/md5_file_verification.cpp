/*
 * Checks an MD5 file's entries one line at a time, with callbacks before and after each check.
 */
#include "tasks/md5_file_verification.h"

#include "checksum_list/listed_path.h"
#include "checksum_list/md5_file_reader.h"
#include "tasks/UpdateProgress.h"

void TMD5FileVerification::Run(const std::string& md5Path) {
    // Opened before anything runs, so that nothing done meanwhile can move it.
    const TListFolder listFolder(md5Path);
    TMD5FileReader reader(md5Path);
    TListLineRules rules;
    rules.naming = ListNamingOf(md5Path);
    TMD5KeptLine line;
    while (reader.ReadLine(line)) {
        LetEventsRunIfDue();
        // Follows the events, so a stop they request ends the run before this line's check.
        stop_.ThrowIfRequested();
        const TListEntry entry = ReadListEntry(line, rules);
        if (entry.kind == TListLineKind::Comment || entry.kind == TListLineKind::Blank)
            continue;
        EntryStarts(entries_);
        const TEntryOutcome outcome = VerifyListedEntry(entry, listFolder, progress_, stop_);
        // Counted only once the check returns: an entry cut off by an exception is in neither
        // total.
        ++entries_;
        if (outcome != TEntryOutcome::Matched)
            ++failures_;
        EntryDone(entry, outcome);
    }
}
