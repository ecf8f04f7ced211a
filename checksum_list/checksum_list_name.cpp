/*
 * Works out from a checksum list's file name which algorithm its sums are of, tells whether a name
 * looks like a list's, and gives the usual names for an algorithm. One table of words drives all
 * three, while ".sfv" and the CHECKSUM names are handled outside it. Matching is done on the
 * lowered bare name, so the folders in a path have no effect.
 */
#include "checksum_list/checksum_list_name.h"

#include "platform/ascii_case.h"
#include "platform/path_names.h"

#include <string>

namespace {

struct TNamedAlgorithm {
    std::string_view word; // as in "sha256sum" and ".sha256"
    TChecksumAlgorithm algorithm;
};

constexpr TNamedAlgorithm kNamed[] = {
    {"md5", TChecksumAlgorithm::MD5},       {"sha1", TChecksumAlgorithm::SHA1},
    {"sha224", TChecksumAlgorithm::SHA224}, {"sha256", TChecksumAlgorithm::SHA256},
    {"sha384", TChecksumAlgorithm::SHA384}, {"sha512", TChecksumAlgorithm::SHA512},
    {"b2", TChecksumAlgorithm::BLAKE2b512},
};

std::string LowerBareName(std::string_view path) {
    std::string name(BareFileName(path));
    for (char& c : name)
        c = AsciiLower(c);
    return name;
}

bool EndsWith(std::string_view text, std::string_view ending) {
    return text.ends_with(ending);
}

} // namespace

TListNaming ListNamingOf(std::string_view path) {
    const std::string name = LowerBareName(path);
    TListNaming naming;
    // CRC32 has no row in the table, so this ending is settled before the loop.
    if (EndsWith(name, ".sfv")) {
        naming.sfv = true;
        naming.algorithm = TChecksumAlgorithm::CRC32;
        return naming;
    }
    // The loop does not stop at a match, so the later row wins: "md5sums.sha256" first gets MD5
    // from its start, then SHA256 from its ending.
    for (const TNamedAlgorithm& named : kNamed) {
        const std::string word(named.word);
        if (name.starts_with(word + "sum") || EndsWith(name, "." + word) ||
            EndsWith(name, "." + word + "sum") || EndsWith(name, "." + word + "sums"))
            naming.algorithm = named.algorithm;
    }
    // An algorithm that was not set compares unequal, which leaves blake2 false for a name that
    // says nothing.
    naming.blake2 = naming.algorithm == TChecksumAlgorithm::BLAKE2b512;
    return naming;
}

bool IsChecksumListName(std::string_view path) {
    const std::string name = LowerBareName(path);
    if (name == "checksum" || name == "checksums" || EndsWith(name, ".sfv"))
        return true;
    for (const TNamedAlgorithm& named : kNamed) {
        const std::string word(named.word);
        // Stricter than ListNamingOf, which accepts anything after "md5sum" at the start:
        // "md5sum-notes.txt" gets an algorithm there but is no list name here.
        if (name == word + "sums" || name == word + "sums.txt" || name == word + "sum.txt" ||
            EndsWith(name, "." + word) || EndsWith(name, "." + word + "sum") ||
            EndsWith(name, "." + word + "sums"))
            return true;
    }
    return false;
}

std::vector<std::string> ListNamesWithoutExtension(TChecksumAlgorithm algorithm) {
    std::vector<std::string> names;
    // An algorithm without a row, such as CRC32, gets only the two general names added after the
    // loop.
    for (const TNamedAlgorithm& named : kNamed) {
        if (named.algorithm != algorithm)
            continue;
        std::string name = std::string(named.word) + "SUMS";
        for (char& c : name)
            c = AsciiUpper(c);
        names.push_back(name);
    }
    names.push_back("CHECKSUM");
    names.push_back("CHECKSUMS");
    return names;
}
