#pragma once
// What one line of a checksum list says, in every form that checksum tools write: the
// program's own columns (32-digit sum, two characters, name), the same with the sums of
// the other algorithms (the sum's length picks the algorithm), tagged lines ("MD5 (NAME) =
// SUM", "SHA256(NAME)= SUM", ...), either of them behind a leading backslash, which marks
// an escaped name, and the lines of SFV lists. Every form but the columns begins with
// characters that are never part of a sum, so a line that verifies in columns reads
// exactly as it always has. The terminal mode reads lines as coreutils does instead.

#include "checksum_list/checksum_list_name.h"
#include "checksum_list/coreutils_line.h"
#include "checksum_list/list_reader.h"
#include "digest/checksum_algorithm.h"

#include <cstdint>
#include <optional>
#include <string>

enum class TListLineKind {
    Comment,          // the first character is ';' or '#'
    Blank,            // empty, or only characters with codes 0 to 32
    Entry,            // a sum and a name
    NotAChecksumLine, // any other line: not a checksum line, an entry that fails with no file
};

struct TListEntry {
    TListLineKind kind = TListLineKind::Blank;
    TChecksumAlgorithm algorithm = TChecksumAlgorithm::MD5; // Entry: the sum's
    // Entry of 128 digits without a tag: the other algorithm they may be of (BLAKE2b-512
    // for SHA-512 and the other way round), tried when the file does not match the first.
    std::optional<TChecksumAlgorithm> otherAlgorithm;
    // Entry: the sum's digits. NotAChecksumLine: characters 1 to 32 of the line, as written.
    std::string sum;
    // Entry: the file's name, escapes undone. NotAChecksumLine: characters 35 to the end of the
    // line, as written.
    std::string name;
    // The name is longer than any path, so it names no file; name holds its start only,
    // at most PATH_MAX - 1 bytes, cut before a character.
    bool nameTooLong = false;
    std::uint64_t line = 0; // the line's number in the list, from 1
};

// How the lines of one list are read.
struct TListLineRules {
    TListNaming naming; // what the list's name says
    // Set for the terminal mode: lines read as coreutils reads them, by this reader, which
    // keeps what it learnt of the list; only '#' starts a comment and only an empty line
    // is blank (in SFV lists, as in the window).
    TCoreutilsLines* coreutils = nullptr;
    // Only lines of this kind of algorithm are checksum lines (BLAKE2b of any length).
    std::optional<TChecksumAlgorithm> only;
};

// What kind of line it is, as ReadListEntry says, but without reading an entry's sum
// and name: Comment, Blank or Entry, which may still turn out to be a NotAChecksumLine.
TListLineKind ListLineKind(const TKeptListLine& line, const TListLineRules& rules);
// Reads a line as the verification takes it. Only Entry and NotAChecksumLine have a sum and a
// name.
TListEntry ReadListEntry(const TKeptListLine& line, const TListLineRules& rules);
// The same for a list whose name says nothing, read in the window.
TListEntry ReadUnnamedListEntry(const TKeptListLine& line);
