#pragma once
// The MD5 digest of a whole stream, read in chunks with a progress callback,
// and the digest's text form.

#include "digest/hash_stop.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TStream;

// The 16 digest bytes in the order RFC 1321 outputs them.
using TFileDigest = std::array<std::uint8_t, 16>;

// Called after every chunk: chunk number from 1, stream size, position after the chunk.
using THashProgress = void (*)(std::int32_t chunk, std::int64_t size, std::int64_t position);

// Longest read from the stream; the buffer is one byte larger.
constexpr std::int64_t kHashChunkLength = 65535;

// Hashes the whole stream from position 0. Without a stream nothing happens.
// A short read throws EReadError and leaves digest untouched. A stream whose size
// reads 0 is read to its end all the same; its progress calls report that size.
void HashStream(TStream* stream, THashProgress progress, TFileDigest& digest);
// The same, but before every chunk it throws EStopped once stop says so; the digest is
// then left untouched, as after a failed read.
void HashStream(TStream* stream, THashProgress progress, TFileDigest& digest,
                const THashStop& stop);

std::string BytesToHex(const std::uint8_t* bytes, std::size_t count);
std::string DigestToHex(const TFileDigest& digest);
bool SameDigest(const TFileDigest& first, const TFileDigest& second);
