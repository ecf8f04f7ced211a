#pragma once
// Reads a checksum list one line at a time, as the caller goes, never the whole file.
// A line ends with CR LF, CR or LF; the file ends at its physical end or at the
// first Ctrl-Z, and nothing after a Ctrl-Z is read. A UTF-8 byte-order mark that
// Windows editors put at the very start of a file is skipped; anywhere else it is text.
// Read as coreutils' md5sum -c reads lines, only a LF ends a line, one CR before it (or
// before the end of the file) is dropped, and CR and Ctrl-Z elsewhere are characters of
// the line: a name with a CR inside names that file, not the one before the CR.
// Read as the window reads lines, a clearsigned list is the signed text inside its armour
// (clearsigned_text.h); coreutils' reading takes the armour as lines like any other.

#include "checksum_list/clearsigned_text.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A line of a checksum list as far as a verification keeps it. A line may run to any length,
// but no name longer than a path can name a file, so of a line longer than
// kWholeBytes only the first kHeadBytes and the last kTailBytes are kept: enough to
// tell the line's form, its sum and the start of its name.
struct TKeptListLine {
    // Twice a path, as an escaped name may take two bytes for each byte of the name,
    // and room for what stands before the name.
    static constexpr std::size_t kHeadBytes = 2 * PATH_MAX + 64;
    static constexpr std::size_t kTailBytes = 160; // the end of a tagged line and its sum
    static constexpr std::size_t kWholeBytes = kHeadBytes + kTailBytes;

    std::string text;           // the whole line, or its head followed by its tail
    std::uint64_t length = 0;   // the whole line's length in bytes
    bool textAfterHead = false; // a byte after the head has a code above 32 (is not blank)
    std::uint64_t number = 0;   // the line's number in the file, from 1

    // Bytes between the head and the tail were dropped.
    bool Cut() const { return length > text.size(); }
};

enum class TListLineEnds {
    CrOrLf,    // the window's reading
    Coreutils, // the terminal mode's
};

class TListReader {
public:
    // Opens path for reading. Throws EInOutError when it cannot be opened, and
    // ENotAListFileError when it is no regular file. The path is used exactly as
    // given: bytes, any length.
    explicit TListReader(const std::string& path, TListLineEnds lineEnds = TListLineEnds::CrOrLf);
    // Reads from an open descriptor of any kind, such as standard input (a pipe, a
    // terminal or a file); name is what errors call it. The descriptor is duplicated,
    // so the caller's stays open. Throws EInOutError when it cannot be duplicated.
    TListReader(int descriptor, const std::string& name,
                TListLineEnds lineEnds = TListLineEnds::CrOrLf);
    ~TListReader();
    TListReader(const TListReader&) = delete;
    TListReader& operator=(const TListReader&) = delete;

    // Puts the next line, without its line end, into line and returns true; returns
    // false at the end of the file. Throws EInOutError when reading fails.
    bool ReadLine(std::string& line);
    // The same, keeping no more of a long line than TKeptListLine says; the line is
    // still read to its end, so the next call starts at the next line.
    bool ReadLine(TKeptListLine& line);

    // Reads no more than the first bytes of the file from here on, as if it ended there;
    // a line that the limit cuts short is not given, since its end may be missing.
    void ReadAtMost(std::uint64_t bytes) { unreadLimit_ = bytes; }

private:
    // The lines as the file holds them, armour and all.
    bool ReadRawLine(std::string& line);
    bool ReadRawLine(TKeptListLine& line);
    // What of a line read is the list's: nothing for the armour of a clearsigned list.
    std::optional<TClearsignedLine> KeptOfSigned(std::string_view line);
    // Reads the next line, appending its first headLimit bytes to head; bytes beyond
    // those are handed to beyondHead. False at the end of the file.
    template <typename TBeyondHead>
    bool ReadLineInto(std::string& head, std::size_t headLimit, TBeyondHead beyondHead);
    // A byte that ends the line it stands in.
    bool EndsLine(char c) const;
    // A line read as coreutils reads it loses one CR at its end.
    bool DropsLastCR(std::string_view line) const;
    // Makes at least one unread byte available; false at the physical end.
    bool Fill();
    // Reads what the file gives next into room bytes at into; 0 at the physical end.
    std::size_t ReadInto(char* into, std::size_t room);
    // Before the first line: steps over the three bytes EF BB BF when the file starts so.
    void SkipByteOrderMark();
    // The next unread byte; only after Fill() returned true.
    char Peek() const { return buffer_[next_]; }

    std::string path_;
    TListLineEnds lineEnds_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t next_ = 0; // first unread byte in buffer_
    std::size_t end_ = 0;  // one past the last byte read into buffer_
    bool atPhysicalEnd_ = false;
    std::uint64_t unreadLimit_ = UINT64_MAX; // bytes that may still be read
    bool atLimit_ = false;                   // the limit ended the reading
    bool atStart_ = true;
    TClearsignedText clearsigned_;
    bool atSignedEnd_ = false; // a clearsigned list's signature has ended: nothing follows
    std::uint64_t linesRead_ = 0;
};
