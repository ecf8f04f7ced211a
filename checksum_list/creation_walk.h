#pragma once
// The files a new list names, in the order of its lines: each picked file, and every
// regular file beneath each picked folder (see TFolderWalk), one at a time, each with the
// name its line gives it, opened for hashing, or for a file beneath a folder, ready to be
// opened by whoever hashes it (opening costs as much as hashing a small file, so many
// files are best opened on the threads that hash them). What is left out and what cannot
// be read follows the same rules whoever opens and hashes the files.

#include "platform/folder_walk.h"
#include "platform/known_size_file_stream.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Why a file or folder could not be read: the system's reason, in words, or the error's
// own message when the system gave none.
std::string UnreadReason(int systemError, const std::exception& error);

class TCreationWalk {
public:
    // fullPaths: a file is named by its full path, else by its bare name, or for a file
    // beneath a picked folder, by its path from the folder that holds the picked one.
    // goOn: a file or folder that cannot be read does not end the walk but is given
    // unread, and an item that is no file or folder (a FIFO, device or socket) is
    // skipped. For dropped items; picked files end the walk at the first.
    TCreationWalk(std::vector<std::string> items, bool fullPaths, bool goOn);

    struct TFile {
        std::string path; // the full path, bytes as the file system names it
        std::string name; // the name its line gives it
        // Open at position 0; nullptr for a file or folder that could not be read, and for
        // a file still to open.
        std::unique_ptr<TKnownSizeFileStream> stream;
        std::string unreadReason; // the system's, in words, when there is no stream
        bool folder = false;      // a folder beneath a picked one that could not be read
        int skipped = 0;          // Skipped() once this was given

        // Whether the file is still to be opened (with Open).
        bool ToOpen() const { return openFrom_ != nullptr; }
        // Opens a file still to open into stream. Throws EFOpenError when it cannot be
        // opened: the walk's rule (with goOn the file is given unread, else the walk
        // ends there) is then the caller's to apply.
        void Open();

    private:
        friend class TCreationWalk;
        std::shared_ptr<const TFolderWalk::TDescriptor> openFrom_; // the folder holding it
        std::string nameInFolder_;
    };

    // The next file, or nothing once all are given. Throws, ending the walk, for a name no
    // line can hold (EUnlistableNameError) and, without goOn, for a file or folder that
    // cannot be opened (EFOpenError, EFolderOpenError).
    std::optional<TFile> Next();

    // Entries of the picked folders passed over so far (see TFolderWalk), and with goOn,
    // items that are no file or folder.
    int Skipped() const { return skipped_; }
    // The first of them, by their full paths, and why each was; known for a picked folder
    // once its walk is done.
    const std::vector<TPassedOver>& PassedOver() const { return passedOver_; }
    // The bare name of the first picked folder reached, empty when none was.
    const std::string& FirstFolderName() const { return firstFolderName_; }

private:
    // The next file of the folder being walked; nothing once it has none left.
    std::optional<TFile> NextInFolder();
    void EnterFolder(const std::string& folder);
    // Opens the file as name from the folder open at folder; with goOn, a file that
    // cannot be opened is given unread.
    TFile Opened(std::string path, std::string listedName, int folder, const std::string& name);

    std::vector<std::string> items_;
    std::size_t next_ = 0;
    bool fullPaths_;
    bool goOn_;
    int skipped_ = 0;
    std::vector<TPassedOver> passedOver_;
    std::string firstFolderName_;
    // The picked folder being walked.
    std::optional<TFolderWalk> walk_;
    std::string folderName_;
    std::string pathPrefix_;
    int skippedBefore_ = 0;
};
