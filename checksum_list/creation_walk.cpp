#include "checksum_list/creation_walk.h"

#include "checksum_list/written_entry_line.h"
#include "platform/errors.h"
#include "platform/file_exists.h"
#include "platform/path_names.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

std::string UnreadReason(int systemError, const std::exception& error) {
    return systemError != 0 ? std::strerror(systemError) : error.what();
}

TCreationWalk::TCreationWalk(std::vector<std::string> items, bool fullPaths, bool goOn)
    : items_(std::move(items)), fullPaths_(fullPaths), goOn_(goOn) {}

std::optional<TCreationWalk::TFile> TCreationWalk::Next() {
    for (;;) {
        if (walk_) {
            if (std::optional<TFile> file = NextInFolder())
                return file;
            walk_.reset();
            continue;
        }
        if (next_ == items_.size())
            return std::nullopt;
        const std::string& item = items_[next_++];
        if (FolderExists(item)) {
            EnterFolder(item);
            continue;
        }
        struct stat status {};
        if (goOn_ && ::stat(item.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
            !S_ISDIR(status.st_mode)) {
            ++skipped_;
            KeepPassedOver(passedOver_, {item, WhyPassedOver(status.st_mode)});
            continue;
        }
        try {
            return Opened(item, fullPaths_ ? item : std::string(BareFileName(item)), AT_FDCWD,
                          item);
        } catch (const EFOpenError& error) {
            // A folder that the first look could not make out (the system failed that
            // look) is walked as the folder it is.
            if (error.SystemError() != EISDIR)
                throw;
            EnterFolder(item);
        }
    }
}

void TCreationWalk::EnterFolder(const std::string& folder) {
    // Named from the folder that holds the picked one, so that a list saved there finds
    // every file beside it.
    folderName_ = BareFileName(folder);
    if (firstFolderName_.empty())
        firstFolderName_ = folderName_;
    pathPrefix_ = folder == "/" ? folder : folder + '/';
    skippedBefore_ = skipped_;
    walk_.emplace(folder);
}

std::optional<TCreationWalk::TFile> TCreationWalk::NextInFolder() {
    std::optional<std::string> relative;
    try {
        relative = walk_->Next();
    } catch (const EFolderOpenError& error) {
        if (!goOn_)
            throw;
        // The walk goes on with the folder's next entry.
        TFile unread;
        unread.path = error.Path();
        unread.unreadReason = UnreadReason(error.SystemError(), error);
        unread.folder = true;
        unread.skipped = skipped_;
        return unread;
    }
    skipped_ = skippedBefore_ + walk_->Skipped();
    if (!relative) {
        for (const TPassedOver& item : walk_->PassedOver())
            KeepPassedOver(passedOver_, {pathPrefix_ + item.path, item.why});
        return std::nullopt;
    }
    // Opened from its folder's descriptor: the full path may be longer than any the
    // system takes.
    std::string path = pathPrefix_ + *relative;
    std::string name = fullPaths_ ? path : folderName_ + '/' + *relative;
    if (!FitsInListLine(name))
        throw EUnlistableNameError(path);
    TFile file;
    file.path = std::move(path);
    file.name = std::move(name);
    file.openFrom_ = walk_->HoldFolderOfLastFile();
    file.nameInFolder_ = BareFileName(*relative);
    file.skipped = skipped_;
    return file;
}

void TCreationWalk::TFile::Open() {
    // The walk gives regular files only.
    stream = std::make_unique<TKnownSizeFileStream>(openFrom_->fd, nameInFolder_, path,
                                                    TFileStream::TListedRegular{});
    openFrom_.reset();
}

TCreationWalk::TFile TCreationWalk::Opened(std::string path, std::string listedName, int folder,
                                           const std::string& name) {
    if (!FitsInListLine(listedName))
        throw EUnlistableNameError(path);
    TFile file;
    file.path = std::move(path);
    file.name = std::move(listedName);
    try {
        file.stream = std::make_unique<TKnownSizeFileStream>(folder, name, file.path);
    } catch (const EFOpenError& error) {
        // A picked item that is a folder after all is walked (see Next).
        if (!goOn_ || (folder == AT_FDCWD && error.SystemError() == EISDIR))
            throw;
        file.unreadReason = UnreadReason(error.SystemError(), error);
    }
    file.skipped = skipped_;
    return file;
}
