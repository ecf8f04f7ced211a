/*
 * Fetches a web file through the run-time loaded libcurl. DownloadFile empties the body and turns
 * exceptions into a plain false, Fetch sets up and runs one transfer, and AppendToBody receives
 * the data block by block while holding it to the size limit.
 */
#include "platform/download.h"

#include "platform/ascii_case.h"
#include "platform/curl_library.h"

#include <memory>

namespace {

struct TBodySink {
    std::string* body;
    std::size_t maxBytes;
};

// Taking fewer bytes than offered makes the transfer fail.
std::size_t AppendToBody(char* data, std::size_t size, std::size_t count, void* sink) {
    auto* target = static_cast<TBodySink*>(sink);
    const std::size_t bytes = size * count;
    // The body starts empty and never grows past maxBytes, so this subtraction cannot wrap. With
    // 65536 allowed and 65000 held, 536 bytes are left and a block of 600 is refused whole.
    if (bytes > target->maxBytes - target->body->size())
        return 0;
    target->body->append(data, bytes);
    return bytes;
}

bool Fetch(const std::string& address, std::string& body, const TDownloadLimits& limits) {
    const TCurlLibrary* const library = CurlLibrary();
    if (library == nullptr)
        return false;
    const auto cleanup = [library](CURL* curl) { library->easy_cleanup(curl); };
    const std::unique_ptr<CURL, decltype(cleanup)> curl(library->easy_init(), cleanup);
    if (!curl)
        return false;
    const auto setopt = library->easy_setopt;
    // libcurl gets only a pointer to this, so it has to outlive easy_perform.
    TBodySink sink{&body, limits.maxBodyBytes};
    CURL* c = curl.get();
    setopt(c, CURLOPT_URL, address.c_str());
    setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect from https to http would let anyone on the way forge the answer.
    const bool secure = StartsWithAsciiIgnoringCase(address, "https://");
    setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
    setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits.trustedCertificates.empty())
        setopt(c, CURLOPT_CAINFO, limits.trustedCertificates.c_str());
    // The option call is variadic and converts nothing: numbers must arrive as long, or as
    // curl_off_t for the _LARGE option.
    setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
    setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.transferTimeout.count()));
    setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
    // Ends the transfer early when the server announces a larger size; an answer without an
    // announced length is caught in AppendToBody.
    setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    setopt(c, CURLOPT_NOSIGNAL, 1L); // time-outs must not rely on signals
    setopt(c, CURLOPT_WRITEFUNCTION, AppendToBody);
    setopt(c, CURLOPT_WRITEDATA, &sink);
    if (library->easy_perform(c) != CURLE_OK)
        return false;
    long status = 0;
    library->easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // easy_perform also succeeds when the server sends an error page, so the status decides.
    return status == 200;
}

} // namespace

bool DownloadFile(const std::string& address, std::string& body, const TDownloadLimits& limits) {
    body.clear();
    bool fetched = false;
    try {
        fetched = Fetch(address, body, limits);
    } catch (...) {
        // Running out of memory, for one, counts as a failed download.
    }
    // A transfer can break off, or end in another status, after data was already appended.
    if (!fetched)
        body.clear();
    return fetched;
}
