#include "tasks/md5_list_creation.h"

#include "checksum_list/written_entry_line.h"
#include "digest/stream_digest.h"
#include "platform/errors.h"
#include "platform/file_exists.h"
#include "platform/file_stream.h"
#include "platform/folder_walk.h"
#include "platform/path_names.h"
#include "tasks/UpdateProgress.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>

namespace {

std::string Reason(int systemError, const std::exception& error) {
    return systemError != 0 ? std::strerror(systemError) : error.what();
}

} // namespace

void TMD5ListCreation::Run(const std::vector<std::string>& items) {
    for (const std::string& item : items) {
        if (FolderExists(item)) {
            AddFolder(item);
        } else if (goOn_ && FileExists(item) && !RegularFileExists(item)) {
            ++skipped_;
        } else {
            GoingOnPastUnread(item, [&] {
                try {
                    AddFile(item, fullPaths_ ? std::string_view(item) : BareFileName(item),
                            AT_FDCWD, item);
                } catch (const EFOpenError& error) {
                    // A folder that the first look could not make out (the system failed
                    // that look) is walked as the folder it is.
                    if (error.SystemError() != EISDIR)
                        throw;
                    AddFolder(item);
                }
            });
        }
    }
}

void TMD5ListCreation::AddFolder(const std::string& folder) {
    // Named from the folder that holds the picked one, so that a list saved there finds
    // every file beside it.
    const std::string folderName(BareFileName(folder));
    if (firstFolderName_.empty())
        firstFolderName_ = folderName;
    const std::string pathPrefix = folder == "/" ? folder : folder + '/';
    const int skippedBefore = skipped_;
    TFolderWalk walk(folder);
    for (;;) {
        std::optional<std::string> relative;
        try {
            relative = walk.Next();
        } catch (const EFolderOpenError& error) {
            if (!goOn_)
                throw;
            // The walk goes on with the folder's next entry.
            unread_.push_back({error.Path(), Reason(error.SystemError(), error)});
            continue;
        }
        skipped_ = skippedBefore + walk.Skipped();
        if (!relative)
            break;
        // Opened from its folder's descriptor: the full path may be longer than any the
        // system takes.
        const std::string path = pathPrefix + *relative;
        const std::string name(BareFileName(*relative));
        GoingOnPastUnread(path, [&] {
            AddFile(path, fullPaths_ ? path : folderName + '/' + *relative, walk.FolderOfLastFile(),
                    name);
        });
    }
}

template <typename TStep>
void TMD5ListCreation::GoingOnPastUnread(const std::string& path, TStep step) {
    try {
        step();
    } catch (const EFOpenError& error) {
        if (!goOn_)
            throw;
        unread_.push_back({path, Reason(error.SystemError(), error)});
    } catch (const EReadError& error) {
        if (!goOn_)
            throw;
        unread_.push_back({path, Reason(error.SystemError(), error)});
    }
}

void TMD5ListCreation::AddFile(const std::string& path, std::string_view name, int folder,
                               const std::string& nameInFolder) {
    LetEventsRunIfDue();
    stop_.ThrowIfRequested();
    if (!FitsInMD5Line(name))
        throw EUnlistableNameError(path);
    std::vector<std::uint8_t> digest;
    {
        TFileStream stream(folder, nameInFolder, path);
        digest = StreamDigest(algorithm_, stream, progress_, stop_);
    }
    FileDone(digest, name);
}
