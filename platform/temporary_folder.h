#pragma once
// A folder of the program's own under the system's temporary folder ($TMPDIR, else /tmp),
// readable by its owner alone, removed with everything in it when it goes.

#include <string>

class TTemporaryFolder {
public:
    // Throws Exception when the folder cannot be made.
    TTemporaryFolder();
    ~TTemporaryFolder();
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
