// Which download links go to the browser: http and https addresses with a host only.
#include "platform/web_link.h"

#include <gtest/gtest.h>

TEST(WebLink, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
    const struct {
        const char* address;
        bool web;
    } cases[] = {
        {"https://example.com/files/MKSUMW-2.1.0.zip", true},
        {"http://example.com/files/MKSUMW-2.1.0.zip", true},
        {"HTTPS://Example.com/a.zip", true},
        {"http://user@example.com:8080/a.zip", true},
        {"http://[::1]:8080/a.zip", true},
        {"https://example.com", true},
        {"https://example.com?file=a.zip", true},
        {"", false},
        {"MKSUMW-2.1.0.zip", false},
        {"/usr/bin/xterm", false},
        {"C:\\Windows\\system32\\calc.exe", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/a.zip", false},
        {"mailto:someone@example.com", false},
        {"https:/example.com/a.zip", false},
        {"https://", false},
        {"https:///a.zip", false},
        {"http://:80/a.zip", false},
        {"http://user@/a.zip", false},
        {" https://example.com/a.zip", false},
        {"xhttps://example.com/a.zip", false},
    };
    // The quotes make an empty address or a leading space visible in a failure.
    for (const auto& c : cases)
        EXPECT_EQ(IsWebAddress(c.address), c.web) << '"' << c.address << '"';
}
