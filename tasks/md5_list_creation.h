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
    // algorithm: the sums' (MD5 unless asked).
    TMD5ListCreation(bool fullPaths, THashProgress progress, TStopRequest& stop,
                     TChecksumAlgorithm algorithm = TChecksumAlgorithm::MD5)
        : fullPaths_(fullPaths), progress_(progress), stop_(stop), algorithm_(algorithm) {}

    // After a file is hashed, with its digest and the name it is listed by.
    std::function<void(const std::vector<std::uint8_t>& digest, std::string_view name)> FileDone =
        [](const std::vector<std::uint8_t>&, std::string_view) {};

    // items: full paths, bytes as the file system names them. Before each file pending
    // events run when due and a stop request ends the run with EStopped. Stops at the
    // first file that fails: EUnlistableNameError for a name no line can hold (before
    // that file is opened), "Cannot open file" or "Stream read error" otherwise.
    void Run(const std::vector<std::string>& items);

    // Entries of the picked folders left out so far (see TFolderWalk).
    int Skipped() const { return skipped_; }
    // The bare name of the first picked folder, empty when none was picked.
    const std::string& FirstFolderName() const { return firstFolderName_; }

private:
    void AddFile(const std::string& path, std::string_view name);

    bool fullPaths_;
    THashProgress progress_;
    TStopRequest& stop_;
    TChecksumAlgorithm algorithm_;
    int skipped_ = 0;
    std::string firstFolderName_;
};
