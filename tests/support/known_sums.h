#pragma once
// Sums the tests know by heart, and a list built of them.

#include <string>

// The MD5 sums of "abc" and of no bytes at all.
inline const std::string kAbcSum = "900150983cd24fb0d6963f7d28e17f72";
inline const std::string kEmptySum = "d41d8cd98f00b204e9800998ecf8427e";

// An MD5 list of count entries, every second one naming a missing file (missing.txt), the
// others abc.txt.
inline std::string AlternatingList(int count) {
    std::string list;
    for (int k = 0; k < count; ++k)
        list += kAbcSum + (k % 2 == 0 ? " *abc.txt\r\n" : " *missing.txt\r\n");
    return list;
}
