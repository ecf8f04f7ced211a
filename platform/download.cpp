#include "platform/download.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace {

struct TBodySink {
    std::string* body;
    std::size_t maxBytes;
};

// Taking fewer bytes than offered makes the transfer fail.
std::size_t AppendToBody(char* data, std::size_t size, std::size_t count, void* sink) {
    auto* target = static_cast<TBodySink*>(sink);
    const std::size_t bytes = size * count;
    if (bytes > target->maxBytes - target->body->size())
        return 0;
    target->body->append(data, bytes);
    return bytes;
}

struct TCurlCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

bool Fetch(const std::string& address, std::string& body, const TDownloadLimits& limits) {
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    const std::unique_ptr<CURL, TCurlCleanup> curl(curl_easy_init());
    if (!curl)
        return false;
    TBodySink sink{&body, limits.maxBodyBytes};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.transferTimeout.count()));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L); // time-outs must not rely on signals
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, AppendToBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    if (curl_easy_perform(c) != CURLE_OK)
        return false;
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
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
    if (!fetched)
        body.clear();
    return fetched;
}
