#pragma once
// Every regular file beneath a folder, one at a time, in the byte order of the paths
// relative to that folder ("a-b" before "a/z", as a sort of whole paths puts them).
// Only one folder's names are read ahead at each level of the path being walked, so
// the first files come while the rest of the tree is still unread. Symbolic links are
// never followed (a link to a folder can loop or lead out of the tree): they, FIFOs,
// devices and sockets are passed over and counted.

#include <optional>
#include <string>
#include <vector>

class TFolderWalk {
public:
    // folder: the folder's path, bytes as the file system names it; a link given here
    // is followed, since it was named on purpose.
    explicit TFolderWalk(std::string folder);

    // The next regular file's path relative to the folder ("2024/a.jpg"), or nothing
    // once every file has been given. Throws EFolderOpenError for a folder beneath
    // that cannot be read; the files given before stay valid.
    std::optional<std::string> Next();

    // Links, FIFOs, devices and sockets passed over so far.
    int Skipped() const { return skipped_; }

private:
    enum class TKind { File, Folder, Other };
    struct TEntry {
        std::string key; // the name, with "/" after a folder's name: this orders paths
        TKind kind;
    };
    struct TLevel {
        std::string prefix; // relative path of this folder, ending in "/" (empty at the top)
        std::vector<TEntry> entries;
        std::size_t next = 0;
    };

    void Enter(std::string prefix);

    std::string folder_;
    std::vector<TLevel> levels_;
    bool started_ = false;
    int skipped_ = 0;
};

// The path without the "/" that may end a folder's name ("/" itself stays).
std::string WithoutTrailingSlashes(std::string path);
