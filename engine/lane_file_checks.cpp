/*
 * Checks several files at once, one in each lane of the MD5 hasher. Start opens a file in a free
 * lane and feeds its first piece; Run hashes and refills the lanes until a file is done, then
 * reports its token. FeedNext does the reading for both, and turns a read error into the file's
 * result. The result a caller passes in must stay valid until the token is reported, because Run
 * writes through the pointer.
 */
#include "engine/lane_file_checks.h"

#include <algorithm>

using TLaneState = TMD5LaneHasher::TLaneState;

// The sizes come from hasher_, so the class must declare it before files_ and buffers_: members
// are initialised in order of declaration.
TLaneFileChecks::TLaneFileChecks(TReadRule rule)
    : rule_(rule), files_(hasher_.Width()),
      buffers_(new std::uint8_t[hasher_.Width() * kLanePiece]) {}

bool TLaneFileChecks::HasRoom() const {
    for (std::size_t lane = 0; lane < hasher_.Width(); ++lane)
        if (hasher_.State(lane) == TLaneState::Free)
            return true;
    return false;
}

bool TLaneFileChecks::Busy() const {
    for (std::size_t lane = 0; lane < hasher_.Width(); ++lane)
        if (hasher_.State(lane) != TLaneState::Free)
            return true;
    return false;
}

bool TLaneFileChecks::Start(const std::string& path, std::string_view listedSum,
                            TEntryCheck* result, std::size_t token, int folder,
                            TFileProgress* progress) {
    std::size_t lane = 0;
    // Has no bound of its own: call Start only while HasRoom() is true.
    while (hasher_.State(lane) != TLaneState::Free)
        ++lane;
    TLaneFile& file = files_[lane];
    file.stream = OpenListedFile(path, *result, folder);
    if (!file.stream)
        return false;
    file.listedSum = listedSum;
    file.result = result;
    file.token = token;
    file.progress = progress;
    // A size of 0 does not prove the file empty, so only a read that gives nothing ends it.
    file.readToEnd = file.stream->Size() == 0;
    hasher_.Start(lane);
    return FeedNext(lane);
}

void TLaneFileChecks::Run(std::vector<std::size_t>& done, const THashStop& stop) {
    const std::size_t before = done.size();
    // One pass can finish several files, reported in lane order; a stop can return with none added
    // and lanes still busy.
    while (done.size() == before && Busy() && !stop.StopRequested()) {
        hasher_.Run();
        for (std::size_t lane = 0; lane < hasher_.Width(); ++lane) {
            TLaneFile& file = files_[lane];
            if (hasher_.State(lane) == TLaneState::Finished) {
                const TFileDigest digest = hasher_.Take(lane);
                *file.result = CompareListedSum(digest.data(), digest.size(), file.listedSum);
            } else if (hasher_.State(lane) != TLaneState::NeedsBytes || FeedNext(lane)) {
                // The lane is still at work or has just been refilled. When FeedNext fails it has
                // already written the result, so the file goes on to be reported as done.
                continue;
            }
            file.stream.reset();
            done.push_back(file.token);
        }
    }
}

bool TLaneFileChecks::FeedNext(std::size_t lane) {
    TKnownSizeFileStream& stream = *files_[lane].stream;
    std::uint8_t* buffer = Buffer(lane);
    try {
        if (files_[lane].readToEnd) {
            const std::size_t length = stream.Read(buffer, kLanePiece);
            hasher_.Feed(lane, buffer, length, length == 0);
            NoteProgress(lane);
            return true;
        }
        // A file that shrank below the position gives a negative length: nothing to read.
        const auto length = static_cast<std::size_t>(
            std::clamp<std::int64_t>(stream.Size() - stream.Position(), 0, kLanePiece));
        std::size_t got = stream.Read(buffer, length);
        if (rule_ == TReadRule::ToItsSize) {
            while (got < length)
                if (const std::size_t more = stream.Read(buffer + got, length - got))
                    got += more;
                else
                    throw EReadError(); // it shrank meanwhile
        } else if (got < length) {
            // A file may hold less than its size says (those of /sys do), or have shrunk:
            // it is read to the end it has, as md5sum reads it.
            files_[lane].readToEnd = true;
        }
        // The last argument marks the end of the message. If a file claims 4096 bytes but gives
        // 10, those 10 go in unmarked, and a later empty read ends it.
        hasher_.Feed(lane, buffer, got,
                     !files_[lane].readToEnd && stream.Position() >= stream.Size());
        NoteProgress(lane);
        return true;
    } catch (const EReadError& error) {
        // Gives up the half-hashed message, so that no digest of it replaces the failure written
        // next.
        hasher_.Drop(lane);
        *files_[lane].result = ReadFailure(error);
        files_[lane].stream.reset();
        return false;
    }
}

void TLaneFileChecks::NoteProgress(std::size_t lane) {
    const TLaneFile& file = files_[lane];
    if (file.progress != nullptr)
        file.progress->Note(file.stream->Size(), file.stream->Position());
}
