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

TEST(WebAddresses, BuiltInAddressesUseHttpsAndTheBuildSettings) {
    EXPECT_EQ(DonationURL, MakeDonationURL(MKSUMW_DONATION_ACCOUNT));
    EXPECT_EQ(HomePageURL, MKSUMW_HOME_PAGE_URL);
    EXPECT_EQ(HomePageURL.rfind("https://", 0), 0u);
    EXPECT_NE(HomePageURL.back(), '/');
}
