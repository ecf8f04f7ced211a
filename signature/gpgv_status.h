#pragma once
// The verdict in gpgv's machine-readable status lines ("[GNUPG:] GOODSIG ...", written to
// --status-fd as GnuPG's doc/DETAILS describes them), the way apt reads them. A file may
// hold several signatures: one that does not match makes the whole bad; otherwise the
// first good one made by a known key counts; otherwise the gravest reason why none counts.

#include "signature/signature_verdict.h"

#include <cstdint>
#include <string_view>

// now: seconds since 1970; a signature dated more than kClockSkewSeconds after it is
// dated in the future.
TSignatureVerdict VerdictOfGpgvStatus(std::string_view status, std::int64_t now);

inline constexpr std::int64_t kClockSkewSeconds = 600;
