#pragma once
// Listed files checked many at once on one worker thread, each file in a lane of the
// multi-buffer MD5 hasher: a file that cannot be opened or read fails its check, and a
// file is read as the read rule says, the terminal's or the window's. Each file is read
// in pieces of 64 KiB as its lane needs them, so no file is held whole. A file alone in
// the hasher is hashed by the single-stream kernel.

#include "digest/hash_stop.h"
#include "digest/md5/md5_lane_hasher.h"
#include "engine/file_progress.h"
#include "engine/lane_piece.h"
#include "engine/listed_file_check.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Where the reading of a file ends. Both read a file whose size reads 0 to its end (the
// kernel makes some files up as they are read), and both follow a file that grows.
enum class TReadRule {
    // The terminal's, as CheckListedFile and md5sum read: to the end the file has, which
    // may come before the size it gave (the files of /sys give 4,096 and hold less).
    ToItsEnd,
    // The window's, as CheckEntry reads: to the size the file gives, asked again once it
    // is reached; a read that comes short of it means that the file cannot be read.
    ToItsSize,
};

class TLaneFileChecks {
public:
    explicit TLaneFileChecks(TReadRule rule = TReadRule::ToItsEnd);

    bool HasRoom() const;
    bool Busy() const;

    // Begins the check of a file, when HasRoom. The result goes to *result, which with
    // listedSum must stay in place until the check is done; token names the check in
    // Run's list of done checks. False when the check is done already (the file could not
    // be opened or read).
    // A relative path is taken from the folder open at folder (a descriptor). progress,
    // when given, follows the reading of the file until its check is done.
    bool Start(const std::string& path, std::string_view listedSum, TEntryCheck* result,
               std::size_t token, int folder = AT_FDCWD, TFileProgress* progress = nullptr);

    // Hashes and reads until at least one check is done, when Busy; appends the tokens of
    // the checks done to done. Returns early, with the checks in flight undone, once stop
    // is requested: it looks between pieces.
    void Run(std::vector<std::size_t>& done, const THashStop& stop = TNeverStop());

private:
    struct TLaneFile {
        std::unique_ptr<TKnownSizeFileStream> stream;
        std::string_view listedSum;
        TEntryCheck* result = nullptr;
        std::size_t token = 0;
        TFileProgress* progress = nullptr;
        bool readToEnd = false; // its size is no guide: read until a read gives nothing
    };

    // Reads the lane's next piece and feeds it; false when reading failed, which ends
    // the check.
    bool FeedNext(std::size_t lane);
    void NoteProgress(std::size_t lane);
    std::uint8_t* Buffer(std::size_t lane) { return buffers_.get() + lane * kLanePiece; }

    const TReadRule rule_;
    TMD5LaneHasher hasher_;
    std::vector<TLaneFile> files_;
    std::unique_ptr<std::uint8_t[]> buffers_;
};
