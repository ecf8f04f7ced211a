#pragma once
// Checks a signature found for a list or a download with the user's keys: OpenPGP through
// gpgv, minisign and signify through OpenSSL. A signature file is read only when it is a
// regular file of a signature's size, so garbage, a huge file or a FIFO put there gets a
// verdict and nothing else. Runs as long as reading the signed file takes: call it off
// the window's thread.

#include "signature/found_signature.h"
#include "signature/signature_keys.h"
#include "signature/signature_verdict.h"

#include <cstdint>

// Far more than a publisher's signatures (Ubuntu's two take 1 KB), and few enough for gpgv
// to check them all within a second: it takes about 2 ms for each.
inline constexpr std::uint64_t kMostSignatureBytes = 32 * 1024;
// A clearsigned list is its own signature file; lists reach this size. Its signatures
// may take no more than a detached signature file, and no text may follow them.
inline constexpr std::uint64_t kMostClearsignedBytes = 256 * 1024 * 1024;

// now: seconds since 1970, for a signature dated ahead of it.
TSignatureVerdict CheckSignature(const TFoundSignature& found, const TSignatureKeys& keys,
                                 std::int64_t now);
// The same, now being the present moment.
TSignatureVerdict CheckSignature(const TFoundSignature& found, const TSignatureKeys& keys);
