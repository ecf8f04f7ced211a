#pragma once
// The texts of the About window, composed from the program's version strings (read in
// table order, see GetFileVerInfo.h); the terminal mode's --version prints them too.
// Each throws EStringListError when the list lacks a string that it needs.

#include <string>
#include <vector>

// "About " and the product name.
std::string AboutTitle(const std::vector<std::string>& strings);

// Product name and version, copyright notice, credit; each line but the last ends in CR.
std::string AboutInfo(const std::vector<std::string>& strings);

// The licence line.
std::string AboutLicence(const std::vector<std::string>& strings);
