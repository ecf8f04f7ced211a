#pragma once
// Listed files checked many at once on one worker thread, each file in a lane of the
// multi-buffer MD5 hasher, by the rules of CheckListedFile: a file that cannot be opened
// or read fails its check, and a file is read to its end, which may come before or after
// the size it gave. Each file is read in pieces of
// 64 KiB as its lane needs them, so no file is held whole. A file alone in the hasher is
// hashed by the single-stream kernel.

#include "digest/hash_stop.h"
#include "digest/md5_lane_hasher.h"
#include "verification/listed_file_check.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TLaneFileChecks {
public:
    TLaneFileChecks();

    bool HasRoom() const;
    bool Busy() const;

    // Begins the check of a file, when HasRoom. The result goes to *result, which with
    // listedSum must stay in place until the check is done; token names the check in
    // Run's list of done checks. False when the check is done already (the file could not
    // be opened or read).
    // A relative path is taken from the folder open at folder (a descriptor).
    bool Start(const std::string& path, std::string_view listedSum, TEntryCheck* result,
               std::size_t token, int folder = AT_FDCWD);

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
        bool readToEnd = false; // its size is no guide: read until a read gives nothing
    };

    // Reads the lane's next piece and feeds it; false when reading failed, which ends
    // the check.
    bool FeedNext(std::size_t lane);
    std::uint8_t* Buffer(std::size_t lane) { return buffers_.get() + lane * kPiece; }

    static constexpr std::size_t kPiece = 65536;

    TMD5LaneHasher hasher_;
    std::vector<TLaneFile> files_;
    std::unique_ptr<std::uint8_t[]> buffers_;
};
