// Fetching the update file from a real web server on 127.0.0.1: success only for
// status 200 within the limits, redirects within bounds and to the web only.
#include "local_web_server.h"
#include "platform/download.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
using namespace std::chrono_literals;

namespace {

// The tests call DownloadFile against a local server shared by the whole suite and check both its
// result and what is left in the body string. SetUpTestSuite stores files of known content and
// size there, and path prefixes in a request, such as /unsized, /status or /redirect, choose how
// the server answers. The https tests start a second server of their own beside the shared one.
// Cases expected to fail by waiting pass QuickLimits, while the others mostly run with the default
// limits.
const std::string kIni = "[MKSUMW.exe]\r\nRelease=6\r\n";

class Download : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new TLocalWebServer();
        server_->Write("products/versions.ini", kIni);
        // 65,536 bytes is exactly the default body limit and over.bin has one byte more, so the
        // pair sits on both sides of the boundary.
        server_->Write("exact.bin", std::string(64 * 1024, 'x'));
        server_->Write("over.bin", std::string(64 * 1024 + 1, 'x'));
        server_->Write("tiny.ini", "[S]\nK=V\n");
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    static std::string Url(const std::string& path) { return server_->BaseURL() + path; }
    static std::string LocalCopy() {
        return (server_->Folder() / "products/versions.ini").string();
    }

    // It lives from before the first test to after the last, so its record of requests carries
    // over between tests and has to be compared with an earlier count, not with zero.
    static inline TLocalWebServer* server_ = nullptr;
};

// Short limits so that the time-outs show within a second or two.
TDownloadLimits QuickLimits() {
    TDownloadLimits limits;
    limits.connectTimeout = 2s;
    limits.transferTimeout = 3s;
    limits.lowSpeedTime = 1s;
    return limits;
}

} // namespace

// Tests that pass no limits depend on these values: the 64 KiB boundary and the five redirects
// below are these defaults.
TEST(DownloadLimits, DefaultsKeepAFetchShortAndSmall) {
    const TDownloadLimits limits;
    EXPECT_EQ(limits.connectTimeout, 10s);
    EXPECT_EQ(limits.transferTimeout, 30s);
    EXPECT_EQ(limits.lowSpeedBytesPerSecond, 100);
    EXPECT_EQ(limits.lowSpeedTime, 10s);
    EXPECT_EQ(limits.maxBodyBytes, 64u * 1024u);
    EXPECT_EQ(limits.maxRedirects, 5);
}

TEST_F(Download, FetchesTheFileIntoMemory) {
    // The old text must be gone afterwards: a fetch replaces the string and does not append to it.
    std::string body = "left from before";
    ASSERT_TRUE(DownloadFile(Url("/products/versions.ini"), body));
    EXPECT_EQ(body, kIni);
    ASSERT_TRUE(DownloadFile(Url("/unsized/products/versions.ini"), body));
    EXPECT_EQ(body, kIni);
}

TEST_F(Download, OnlyStatusTwoHundredCounts) {
    // 203 and 204 are success codes in HTTP as well, so a test for the whole 2xx range would
    // wrongly accept them.
    for (const char* path : {"/products/missing.ini", "/status/203/tiny.ini",
                             "/status/204/tiny.ini", "/status/500/tiny.ini"}) {
        std::string body;
        EXPECT_FALSE(DownloadFile(Url(path), body)) << path;
        EXPECT_EQ(body, "") << path;
    }
}

TEST_F(Download, NothingListensOnTheClosedPort) {
    std::string body;
    EXPECT_FALSE(DownloadFile("http://127.0.0.1:" + std::to_string(ClosedLoopbackPort()) +
                                  "/products/versions.ini",
                              body, QuickLimits()));
}

TEST_F(Download, BodyOverSixtyFourKibibytesFails) {
    std::string body;
    EXPECT_TRUE(DownloadFile(Url("/exact.bin"), body));
    EXPECT_EQ(body.size(), 64u * 1024u);
    EXPECT_FALSE(DownloadFile(Url("/over.bin"), body));         // announced length
    EXPECT_FALSE(DownloadFile(Url("/unsized/over.bin"), body)); // found while reading
    // The string held 64 KiB from exact.bin before the two failures, so a failed fetch has to
    // clear what an earlier one left as well as what it read itself.
    EXPECT_EQ(body, "");
}

TEST_F(Download, TooSlowAServerIsLeftWithinTheBound) {
    // QuickLimits gives up after 1 s below 100 bytes per second and after 3 s in total; the 5 s
    // bound leaves room for a busy machine.
    for (const char* path : {"/stall/tiny.ini", "/slow/tiny.ini"}) {
        const auto start = std::chrono::steady_clock::now();
        std::string body;
        EXPECT_FALSE(DownloadFile(Url(path), body, QuickLimits())) << path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << path;
    }
    // The whole transfer is bounded too, even while bytes keep coming.
    TDownloadLimits limits = QuickLimits();
    // With a floor of zero no speed is too low, so the total of 1.5 s is what has to end this
    // transfer.
    limits.lowSpeedBytesPerSecond = 0;
    limits.transferTimeout = 1500ms;
    const auto start = std::chrono::steady_clock::now();
    std::string body;
    EXPECT_FALSE(DownloadFile(Url("/slow/tiny.ini"), body, limits));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST_F(Download, FollowsUpToFiveRedirectsWithinTheWeb) {
    std::string body;
    ASSERT_TRUE(DownloadFile(Url("/redirect/1/products/versions.ini"), body));
    EXPECT_EQ(body, kIni); // the redirect's own body is not part of it
    EXPECT_TRUE(DownloadFile(Url("/redirect/5/products/versions.ini"), body));
    // The default allows five hops, so the sixth fails although the file at the end of the chain
    // exists.
    EXPECT_FALSE(DownloadFile(Url("/redirect/6/products/versions.ini"), body));
    // The target is readable on this machine, so following the redirect would succeed and be
    // noticed here.
    EXPECT_FALSE(DownloadFile(Url("/redirect-to?file://" + LocalCopy()), body));
    EXPECT_EQ(body, "");
    EXPECT_FALSE(DownloadFile(Url("/redirect-to?ftp://127.0.0.1/versions.ini"), body));
}

TEST_F(Download, OnlyWebAddressesAreFetched) {
    for (const std::string& address :
         {"file://" + LocalCopy(), LocalCopy(), std::string("ftp://127.0.0.1/versions.ini"),
          std::string("dict://127.0.0.1/"), std::string("")}) {
        std::string body;
        EXPECT_FALSE(DownloadFile(address, body, QuickLimits())) << address;
        EXPECT_EQ(body, "") << address;
    }
}

TEST_F(Download, HttpsNeedsACertificateTheSystemTrusts) {
    TLocalWebServer secure(/*tls=*/true);
    secure.Write("products/versions.ini", kIni);
    // Without this check a server that fell back to plain http would make the refusal below prove
    // nothing about certificates.
    ASSERT_EQ(secure.BaseURL().rfind("https://", 0), 0u);
    std::string body;
    const std::string address = secure.BaseURL() + "/products/versions.ini";
    EXPECT_FALSE(DownloadFile(address, body, QuickLimits()));
    EXPECT_EQ(body, "");

    // The same fetch without verification works: the refusal above is the verification.
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
    // libcurl prints the body to standard output unless given a callback. This one drops the bytes
    // but returns their full number, because a different count aborts the transfer. The plus sign
    // turns the lambda into a plain function pointer, which a variadic function such as
    // curl_easy_setopt needs.
    curl_easy_setopt(
        curl, CURLOPT_WRITEFUNCTION,
        +[](char*, size_t size, size_t count, void*) { return size * count; });
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
    curl_easy_cleanup(curl);
}

// Once the address is https, a redirect to http is refused: anyone on the way could
// answer it with a forged newer version. Redirects within https, and from http to https,
// are followed.
TEST_F(Download, ARedirectNeverLeavesHttps) {
    TLocalWebServer secure(/*tls=*/true);
    secure.Write("products/versions.ini", kIni);
    TDownloadLimits limits = QuickLimits();
    // This is what separates these fetches from the refused one in the test before: the server's
    // own certificate is accepted for this call.
    limits.trustedCertificates = secure.Certificate();
    const std::string plainFile = Url("/products/versions.ini");
    const std::string secureFile = secure.BaseURL() + "/products/versions.ini";
    std::string body;
    ASSERT_TRUE(DownloadFile(secureFile, body, limits)); // the certificate is trusted here
    EXPECT_TRUE(DownloadFile(secure.BaseURL() + "/redirect/2/products/versions.ini", body, limits));
    EXPECT_EQ(body, kIni);

    // Taken right before the fetch, because earlier tests have already sent requests to the shared
    // server.
    const std::size_t plainRequests = server_->Requests().size();
    EXPECT_FALSE(DownloadFile(secure.BaseURL() + "/redirect-to?" + plainFile, body, limits));
    EXPECT_EQ(body, "");
    EXPECT_EQ(server_->Requests().size(), plainRequests); // nothing was asked over http

    // The opposite direction: the first request is plain, and the https hop is still checked
    // against the certificate in limits.
    EXPECT_TRUE(DownloadFile(Url("/redirect-to?" + secureFile), body, limits));
    EXPECT_EQ(body, kIni);
}
