#pragma once
// Fetching one small file from the web, blocking, into memory.

#include <chrono>
#include <cstddef>
#include <string>

// Bounds that keep a fetch from hanging the program or filling its memory.
struct TDownloadLimits {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds transferTimeout{30'000}; // the whole fetch
    long lowSpeedBytesPerSecond = 100;                 // abort below this rate ...
    std::chrono::seconds lowSpeedTime{10};             // ... kept up this long
    std::size_t maxBodyBytes = 64 * 1024;
    long maxRedirects = 5;
    // A file of certificates to trust in place of the system's; empty for the system's.
    std::string trustedCertificates;
};

// Fetches address (http or https only, also after redirects, and https only once the
// address is https, so that nobody between can answer in its place; TLS certificates are
// verified) and returns true with the body when the final answer is status 200 within
// the limits. Every other outcome returns false and leaves body empty.
bool DownloadFile(const std::string& address, std::string& body,
                  const TDownloadLimits& limits = TDownloadLimits());
