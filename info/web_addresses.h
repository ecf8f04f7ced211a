#pragma once
// The two web addresses fixed when the program is built.

#include <string>

// The maker's home page, without a trailing slash.
extern const std::string HomePageURL;
// PayPal's payment page for a donation to the maker.
extern const std::string DonationURL;

// The donation address for a PayPal account (an e-mail address).
std::string MakeDonationURL(const std::string& account);
