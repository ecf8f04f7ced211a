// The two web addresses fixed at build time.
#include "info/web_addresses.h"

#include <gtest/gtest.h>

TEST(WebAddresses, DonationAddressIsPayPalsPaymentPageWithTheQueryInOrder) {
    EXPECT_EQ(MakeDonationURL("gifts.for@marbleck.example.org"),
              "https://www.paypal.com/cgi-bin/webscr?cmd=_xclick"
              "&business=gifts%2efor%40marbleck%2eexample%2eorg"
              "&item_name=Software%20donation&no_shipping=1&cn=Optional%20comments&tax=0"
              "&currency_code=AUD&bn=PP%2dDonationsBF&charset=UTF%2d8");
}

// Whatever the build set them to: a home page on the web, to which the program adds its
// pages' paths, and PayPal's page with an account in it.
TEST(WebAddresses, BuiltInAddressesAreAWebHomePageAndAPayPalPage) {
    EXPECT_TRUE(HomePageURL.starts_with("https://") || HomePageURL.starts_with("http://"))
        << HomePageURL;
    const std::size_t host = HomePageURL.find("://") + 3;
    EXPECT_GT(HomePageURL.size(), host) << "no host: " << HomePageURL;
    EXPECT_NE(HomePageURL[host], '/') << HomePageURL;
    EXPECT_NE(HomePageURL.back(), '/') << HomePageURL;

    const std::string page = "https://www.paypal.com/cgi-bin/webscr?cmd=_xclick&business=";
    ASSERT_EQ(DonationURL.compare(0, page.size(), page), 0) << DonationURL;
    const std::string account =
        DonationURL.substr(page.size(), DonationURL.find('&', page.size()) - page.size());
    EXPECT_NE(account.find("%40"), std::string::npos) << "no e-mail address: " << DonationURL;
    EXPECT_EQ(account.find_first_of("@.&"), std::string::npos) << DonationURL;
}
