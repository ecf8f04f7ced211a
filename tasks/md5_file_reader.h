#pragma once
// Reads an MD5 file one line at a time, as the caller goes, never the whole file.
// A line ends with CR LF, CR or LF; the file ends at its physical end or at the
// first Ctrl-Z, and nothing after a Ctrl-Z is read. A UTF-8 byte-order mark that
// Windows editors put at the very start of a file is skipped; anywhere else it is text.

#include <cstddef>
#include <memory>
#include <string>

class TMD5FileReader {
public:
    // Opens path for reading. Throws EInOutError when it cannot be opened, and
    // ENotAListFileError when it is no regular file. The path is used exactly as
    // given: bytes, any length.
    explicit TMD5FileReader(const std::string& path);
    ~TMD5FileReader();
    TMD5FileReader(const TMD5FileReader&) = delete;
    TMD5FileReader& operator=(const TMD5FileReader&) = delete;

    // Puts the next line, without its line end, into line and returns true; returns
    // false at the end of the file. Throws EInOutError when reading fails.
    bool ReadLine(std::string& line);

private:
    // Makes at least one unread byte available; false at the physical end.
    bool Fill();
    // Reads what the file gives next into room bytes at into; 0 at the physical end.
    std::size_t ReadInto(char* into, std::size_t room);
    // Before the first line: steps over the three bytes EF BB BF when the file starts so.
    void SkipByteOrderMark();
    // The next unread byte; only after Fill() returned true.
    char Peek() const { return buffer_[next_]; }

    std::string path_;
    int fd_ = -1;
    std::unique_ptr<char[]> buffer_;
    std::size_t next_ = 0; // first unread byte in buffer_
    std::size_t end_ = 0;  // one past the last byte read into buffer_
    bool atPhysicalEnd_ = false;
    bool atStart_ = true;
};
