#pragma once
// One interface for every checksum algorithm, so that a stream, a list entry and a typed
// sum never care which one runs: Start, Update as the bytes come, Finish. MD5 runs on the
// program's own kernels, CRC-32 on zlib, every other algorithm on OpenSSL's libcrypto.

#include "digest/checksum_algorithm.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDigester {
public:
    virtual ~TDigester() = default;

    // Begins a new message; a digester may be used for many messages, one after another.
    virtual void Start() = 0;
    virtual void Update(const void* data, std::size_t length) = 0;
    // Writes DigestLength() bytes to digest, in the order the algorithm's text gives them.
    virtual void Finish(std::uint8_t* digest) = 0;

    TChecksumAlgorithm Algorithm() const { return algorithm_; }
    std::size_t DigestLength() const { return ::DigestLength(algorithm_); }
    std::string_view Name() const { return AlgorithmName(algorithm_); }

protected:
    explicit TDigester(TChecksumAlgorithm algorithm) : algorithm_(algorithm) {}

private:
    TChecksumAlgorithm algorithm_;
};

// A digester of the algorithm, started. Throws std::runtime_error when libcrypto cannot
// give the algorithm (a system whose OpenSSL leaves it out).
std::unique_ptr<TDigester> MakeDigester(TChecksumAlgorithm algorithm);

// The digest of bytes held in memory.
std::vector<std::uint8_t> DigestOf(TChecksumAlgorithm algorithm, const void* data,
                                   std::size_t length);
