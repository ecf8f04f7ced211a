#pragma once
// Every regular file beneath a folder, one at a time, in the byte order of the paths
// relative to that folder ("a-b" before "a/z", as a sort of whole paths puts them).
// Only one folder's names are read ahead at each level of the path being walked, so
// the first files come while the rest of the tree is still unread. Symbolic links are
// never followed (a link to a folder can loop or lead out of the tree): they, FIFOs,
// devices and sockets are passed over and counted. Each folder is opened from the one
// above it, through descriptors, as find walks a tree: a tree deeper than the longest
// path the system takes (4,096 bytes) is walked whole, with one descriptor per level.

#include "platform/passed_over.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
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
    // The first of them, their paths relative to the folder, and why each was.
    const std::vector<TPassedOver>& PassedOver() const { return passedOver_; }

    // An open folder, closed when the last that holds it lets it go.
    struct TDescriptor {
        explicit TDescriptor(int descriptor) : fd(descriptor) {}
        TDescriptor(const TDescriptor&) = delete;
        TDescriptor& operator=(const TDescriptor&) = delete;
        ~TDescriptor();
        const int fd;
    };

    // A descriptor of the folder that holds the file Next gave last, to open the file's
    // name from (openat), kept open while the caller holds it: the file can be opened
    // later, on another thread, once the walk has left the folder.
    std::shared_ptr<const TDescriptor> HoldFolderOfLastFile() const {
        return levels_.back().folder;
    }

private:
    enum class TKind { File, Folder, Other };
    struct TEntry {
        std::string key; // the name, with "/" after a folder's name: this orders paths
        TKind kind;
        const char* why = nullptr; // Other: why it is passed over
    };
    struct TLevel {
        std::string prefix; // relative path of this folder, ending in "/" (empty at the top)
        std::shared_ptr<const TDescriptor> folder;
        std::vector<TEntry> entries;
        std::size_t next = 0;
    };

    // Reads the folder prefix names: the top folder when prefix is empty, else the folder
    // name in the folder open at parent.
    void Enter(std::string prefix, int parent, const std::string& name);

    std::string folder_;
    std::vector<TLevel> levels_;
    bool started_ = false;
    int skipped_ = 0;
    std::vector<TPassedOver> passedOver_;
};
