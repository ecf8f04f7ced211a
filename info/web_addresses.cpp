/*
 * Builds the donation address when the program starts, from an account fixed at build time.
 */
#include "info/web_addresses.h"

std::string MakeDonationURL(const std::string& account) {
    std::string business;
    // "@" and "." are written as percent codes: "a.b@c" becomes "a%2eb%40c".
    for (const char c : account) {
        if (c == '@')
            business += "%40";
        else if (c == '.')
            business += "%2e";
        else
            business += c;
    }
    return "https://www.paypal.com/cgi-bin/webscr?cmd=_xclick&business=" + business +
           "&item_name=Software%20donation&no_shipping=1&cn=Optional%20comments&tax=0"
           "&currency_code=AUD&bn=PP%2dDonationsBF&charset=UTF%2d8";
}

const std::string HomePageURL = MKSUMW_HOME_PAGE_URL;
const std::string DonationURL = MakeDonationURL(MKSUMW_DONATION_ACCOUNT);
