#pragma once
// A second processor core compresses large updates while their caller goes on, typically
// reading the file's next chunk: for a file in the page cache that read costs about a
// tenth of the hashing, and here it overlaps it. The worker holds two jobs, so the next
// chunk is copied in while the last one is compressed; jobs run in the order they were
// started. The bytes are copied, so the caller may reuse its buffer at once. Only the
// primitive (md5_primitive.cpp) uses it.

#include "digest/md5_kernels.h"

#include <cstddef>
#include <cstdint>

// Updates of fewer whole blocks are compressed in place: handing them over costs more
// than it saves. More than kMd5BackgroundMaxBlocks would not fit the worker's buffer.
constexpr std::size_t kMd5BackgroundMinBlocks = 64;   // 4 KiB
constexpr std::size_t kMd5BackgroundMaxBlocks = 1024; // 64 KiB

// Starts compressing count blocks into state on the worker thread, after every job started
// before; the blocks are the head bytes followed by the first 64 * count - headLength
// bytes at rest. Returns the job's ticket (never 0), or 0 having done nothing when the
// work should be done in place: too few or too many blocks, a single processor, or the
// worker switched off. The caller must not touch state until Md5BackgroundFinish(ticket)
// has returned.
std::uint64_t Md5BackgroundStart(std::uint32_t state[4], const std::uint8_t* head,
                                 std::size_t headLength, const std::uint8_t* rest,
                                 std::size_t count, TMd5Compress compress);

// Returns when the job with this ticket, and every one before it, has written its state;
// at once for ticket 0 or a job already done.
void Md5BackgroundFinish(std::uint64_t ticket);

// Whether large updates go to the worker. On by default where the process may use two
// or more processors; MKSUMW_MD5_BACKGROUND=off switches it off. For tests and
// benchmarks, Md5UseBackground sets it (true only takes effect with two processors)
// and returns what is in force afterwards.
bool Md5BackgroundOn();
bool Md5UseBackground(bool on);
