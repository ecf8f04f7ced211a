#include "tasks/md5_list_creation.h"

#include "digest/stream_digest.h"
#include "platform/errors.h"
#include "platform/file_exists.h"
#include "platform/file_stream.h"
#include "platform/folder_walk.h"
#include "tasks/UpdateProgress.h"
#include "tasks/md5_entry_line.h"

#include <optional>

void TMD5ListCreation::Run(const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        if (!FolderExists(item)) {
            AddFile(item, fullPaths_ ? std::string_view(item) : BareFileName(item));
            continue;
        }
        // Named from the folder that holds the picked one, so that a list saved there
        // finds every file beside it.
        const std::string folderName(BareFileName(item));
        if (firstFolderName_.empty())
            firstFolderName_ = folderName;
        const std::string pathPrefix = item == "/" ? item : item + '/';
        const int skippedBefore = skipped_;
        TFolderWalk walk(item);
        while (const std::optional<std::string> relative = walk.Next()) {
            skipped_ = skippedBefore + walk.Skipped();
            const std::string path = pathPrefix + *relative;
            AddFile(path, fullPaths_ ? path : folderName + '/' + *relative);
        }
        skipped_ = skippedBefore + walk.Skipped();
    }
}

void TMD5ListCreation::AddFile(const std::string& path, std::string_view name) {
    LetEventsRunIfDue();
    stop_.ThrowIfRequested();
    if (!FitsInMD5Line(name))
        throw EUnlistableNameError(path);
    std::vector<std::uint8_t> digest;
    {
        TFileStream stream(path);
        digest = StreamDigest(algorithm_, stream, progress_, stop_);
    }
    FileDone(digest, name);
}
