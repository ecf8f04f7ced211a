#pragma once
// The digest of a whole stream in any algorithm, read in chunks of kHashChunkLength with
// the progress callback and stop request of HashStream, which is this for MD5.

#include "digest/digester.h"
#include "digest/md5_2.h"

#include <cstdint>
#include <vector>

// Feeds the whole stream from position 0 to a started digester; Finish is left to the
// caller. Throws EReadError on a short read and EStopped once stop says so.
void FeedStream(TStream& stream, THashProgress progress, TDigester& digester,
                const THashStop& stop);

// The stream's digest in the algorithm.
std::vector<std::uint8_t> StreamDigest(TChecksumAlgorithm algorithm, TStream& stream,
                                       THashProgress progress,
                                       const THashStop& stop = TNeverStop());
