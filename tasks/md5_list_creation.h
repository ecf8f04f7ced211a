#pragma once
// The loop of a creation: each picked file, and every regular file beneath each picked
// folder, hashed in turn for its line of a checksum list.

#include "digest/checksum_algorithm.h"
#include "digest/md5_2.h"
#include "tasks/stop_request.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TMD5ListCreation {
public:
    // fullPaths: a file is listed by its full path, else by its bare name, or for a file
    // beneath a picked folder, by its path from the folder that holds the picked one.
    // goOn: a file or folder that cannot be read does not end the run; it is left out
    // and named in Unread(), and an item that is no file or folder (a FIFO, device or
    // socket) is skipped. For dropped items; picked files end the run at the first.
    // algorithm: the sums' (MD5 unless asked).
    TMD5ListCreation(bool fullPaths, THashProgress progress, TStopRequest& stop, bool goOn = false,
                     TChecksumAlgorithm algorithm = TChecksumAlgorithm::MD5)
        : fullPaths_(fullPaths), goOn_(goOn), progress_(progress), stop_(stop),
          algorithm_(algorithm) {}

    struct TUnread {
        std::string path;
        std::string reason; // the system's, in words
    };

    // After a file is hashed, with its digest and the name it is listed by.
    std::function<void(const std::vector<std::uint8_t>& digest, std::string_view name)> FileDone =
        [](const std::vector<std::uint8_t>&, std::string_view) {};

    // items: full paths, bytes as the file system names them. Before each file pending
    // events run when due and a stop request ends the run with EStopped. Stops at the
    // first file that fails: EUnlistableNameError for a name no line can hold (before
    // that file is opened), "Cannot open file" or "Stream read error" otherwise.
    void Run(const std::vector<std::string>& items);

    // Entries of the picked folders left out so far (see TFolderWalk), and with goOn,
    // items that are no file or folder.
    int Skipped() const { return skipped_; }
    // With goOn, the files and folders that could not be read, in the order met.
    const std::vector<TUnread>& Unread() const { return unread_; }
    // The bare name of the first picked folder, empty when none was picked.
    const std::string& FirstFolderName() const { return firstFolderName_; }

private:
    // path: the file's full path; opened as nameInFolder from the folder open at folder.
    void AddFile(const std::string& path, std::string_view name, int folder,
                 const std::string& nameInFolder);
    void AddFolder(const std::string& folder);
    // Runs step; with goOn, a file or folder that cannot be read is noted instead.
    template <typename TStep> void GoingOnPastUnread(const std::string& path, TStep step);

    bool fullPaths_;
    bool goOn_;
    THashProgress progress_;
    TStopRequest& stop_;
    TChecksumAlgorithm algorithm_;
    int skipped_ = 0;
    std::vector<TUnread> unread_;
    std::string firstFolderName_;
};
