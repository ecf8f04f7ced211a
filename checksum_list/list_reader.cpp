/*
 * Turns the bytes of a descriptor into lines through one 64 KiB buffer. ReadLine asks ReadRawLine
 * for a line, which ReadLineInto gathers piece by piece while Fill refills the buffer through
 * ReadInto; KeptOfSigned then decides whether the line is given out or passed over for the next.
 * The unread bytes lie from next_ up to end_, and Peek is valid only while there are some.
 * ReadAtMost limits the bytes still to be taken from the descriptor, not those already buffered,
 * so it counts from the file's start only when called before the first line is read.
 */
#include "checksum_list/list_reader.h"

#include "checksum_list/text_file_error.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr char kCtrlZ = '\x1a';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool NotBlank(char c) {
    return static_cast<unsigned char>(c) > 32;
}

// Appends piece to tail and keeps only tail's last most bytes.
void KeepLast(std::string& tail, std::string_view piece, std::size_t most) {
    // Replacing the tail outright, rather than appending first, keeps it below twice most bytes
    // however large the piece is.
    if (piece.size() >= most) {
        tail.assign(piece.substr(piece.size() - most));
        return;
    }
    tail.append(piece);
    if (tail.size() > most)
        tail.erase(0, tail.size() - most);
}

} // namespace

TListReader::TListReader(const std::string& path, TListLineEnds lineEnds)
    : path_(path), lineEnds_(lineEnds), buffer_(std::make_unique<char[]>(kBufferSize)) {
    // Only a regular file is a list. A device may act on being opened, so its kind is
    // asked first; a socket cannot be opened at all.
    struct stat info {};
    // A stat that fails is not reported here; the open that follows decides and supplies the
    // errno.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        throw ENotAListFileError(path, S_ISDIR(info.st_mode));
    // O_NONBLOCK so that a FIFO put in the file's place meanwhile cannot hold the
    // program in the open; the kind is asked again of what was opened.
    do {
        fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd_ < 0 && errno == EINTR);
    if (fd_ < 0)
        throw EInOutError(errno, path);
    if (::fstat(fd_, &info) != 0) {
        // close may change errno, so it is saved first. The descriptor is closed by hand because a
        // constructor that throws runs no destructor.
        const int error = errno;
        ::close(fd_);
        throw EInOutError(error, path);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd_);
        throw ENotAListFileError(path, S_ISDIR(info.st_mode));
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

TListReader::TListReader(int descriptor, const std::string& name, TListLineEnds lineEnds)
    : path_(name), lineEnds_(lineEnds), buffer_(std::make_unique<char[]>(kBufferSize)) {
    // The duplicate shares its file offset with the caller's descriptor, so whatever is buffered
    // here is gone for the caller too, even if no line of it was asked for.
    fd_ = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (fd_ < 0)
        throw EInOutError(errno, name);
}

TListReader::~TListReader() {
    ::close(fd_);
}

std::size_t TListReader::ReadInto(char* into, std::size_t room) {
    if (unreadLimit_ < room)
        room = static_cast<std::size_t>(unreadLimit_);
    // Callers ask for at least one byte, so no room means that the limit is used up. A file that
    // ends exactly at the limit gets here too, before read could report its end.
    if (room == 0) {
        atPhysicalEnd_ = atLimit_ = true;
        return 0;
    }
    ssize_t got;
    do {
        got = ::read(fd_, into, room);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        throw EInOutError(errno, path_);
    atPhysicalEnd_ = got == 0;
    unreadLimit_ -= static_cast<std::uint64_t>(got);
    return static_cast<std::size_t>(got);
}

bool TListReader::Fill() {
    if (next_ < end_)
        return true;
    if (atPhysicalEnd_)
        return false;
    // Everything buffered has been used, so the new bytes may overwrite it from the front.
    next_ = 0;
    end_ = ReadInto(buffer_.get(), kBufferSize);
    return end_ > 0;
}

// The bytes gathered stay in the buffer: a file holding only EF BB keeps both as text.
void TListReader::SkipByteOrderMark() {
    // Nothing has been taken from the buffer yet; a read may give fewer bytes than asked.
    while (end_ < kByteOrderMark.size() && !atPhysicalEnd_)
        end_ += ReadInto(buffer_.get() + end_, kBufferSize - end_);
    if (std::string_view(buffer_.get(), end_).starts_with(kByteOrderMark))
        next_ = kByteOrderMark.size();
}

bool TListReader::EndsLine(char c) const {
    if (lineEnds_ == TListLineEnds::Coreutils)
        return c == kLF;
    return c == kCR || c == kLF || c == kCtrlZ;
}

bool TListReader::DropsLastCR(std::string_view line) const {
    return lineEnds_ == TListLineEnds::Coreutils && line.ends_with(kCR);
}

bool TListReader::ReadLine(std::string& line) {
    for (;;) {
        if (!ReadRawLine(line))
            return false;
        if (const std::optional<TClearsignedLine> kept = KeptOfSigned(line)) {
            line.erase(line.size() - kept->dropBack);
            line.erase(0, kept->dropFront);
            return true;
        }
    }
}

bool TListReader::ReadLine(TKeptListLine& line) {
    for (;;) {
        if (!ReadRawLine(line))
            return false;
        // A line passed over has already raised linesRead_, so line.number still counts the
        // armour.
        if (const std::optional<TClearsignedLine> kept = KeptOfSigned(line.text)) {
            line.text.erase(line.text.size() - kept->dropBack);
            line.text.erase(0, kept->dropFront);
            // length falls by as much as the text, so Cut() answers as it did before.
            line.length -= kept->dropFront + kept->dropBack;
            return true;
        }
    }
}

std::optional<TClearsignedLine> TListReader::KeptOfSigned(std::string_view line) {
    if (lineEnds_ == TListLineEnds::Coreutils)
        return TClearsignedLine{};
    const TClearsignedLine kind = clearsigned_.Take(line);
    // The End line itself is not given out; the flag makes the next ReadLineInto return false
    // before it touches the buffer.
    if (kind.kind == TClearsignedLineKind::End)
        atSignedEnd_ = true;
    if (kind.kind != TClearsignedLineKind::Text)
        return std::nullopt;
    return kind;
}

bool TListReader::ReadRawLine(std::string& line) {
    line.clear();
    const bool read = ReadLineInto(line, std::string::npos, [](std::string_view) {});
    linesRead_ += read ? 1 : 0;
    if (DropsLastCR(line))
        line.pop_back();
    return read;
}

bool TListReader::ReadRawLine(TKeptListLine& line) {
    line.text.clear();
    line.textAfterHead = false;
    std::uint64_t afterHead = 0;
    std::string tail;
    const bool read =
        ReadLineInto(line.text, TKeptListLine::kHeadBytes, [&](std::string_view piece) {
            afterHead += piece.size();
            // A long line arrives in several pieces, one for each filling of the buffer, so its
            // last bytes may be spread over two of them.
            KeepLast(tail, piece, TKeptListLine::kTailBytes);
            line.textAfterHead = line.textAfterHead || std::ranges::any_of(piece, NotBlank);
        });
    // Taken before the tail is added, which would count those bytes twice. With PATH_MAX at 4096,
    // a line of 10000 bytes has a head of 8256 and 1744 bytes after it; the text ends up as 8256 +
    // 160 = 8416 bytes, and Cut() is true. A line of 8300 bytes has a tail of 44 and is whole.
    line.length = line.text.size() + afterHead;
    line.number = read ? ++linesRead_ : linesRead_;
    line.text += tail;
    // The tail ends where the line ends, so the CR is the text's last byte either way.
    if (DropsLastCR(line.text)) {
        line.text.pop_back();
        --line.length;
    }
    return read;
}

template <typename TBeyondHead>
bool TListReader::ReadLineInto(std::string& head, std::size_t headLimit, TBeyondHead beyondHead) {
    if (atStart_) {
        atStart_ = false;
        SkipByteOrderMark();
    }
    // Fill has to come before Peek. The Ctrl-Z is not stepped over, so every later call ends here
    // as well.
    if (atSignedEnd_ || !Fill() || (lineEnds_ == TListLineEnds::CrOrLf && Peek() == kCtrlZ))
        return false;
    for (;;) {
        const char* start = buffer_.get() + next_;
        std::size_t length = 0;
        const std::size_t available = end_ - next_;
        while (length < available && !EndsLine(start[length]))
            ++length;
        // head must come in no longer than headLimit, or the subtraction wraps; the callers clear
        // it first. Once head is full, toHead is 0 and whole pieces go to beyondHead.
        const std::size_t toHead = std::min(length, headLimit - head.size());
        head.append(start, toHead);
        if (toHead < length)
            beyondHead(std::string_view(start + toHead, length - toHead));
        next_ += length;
        if (!Fill())
            return !atLimit_; // the last line has no line end, or was cut by the limit
        const char stop = Peek();
        if (stop == kCtrlZ)
            return true; // the Ctrl-Z stays unread and ends the file at the next call
        if (stop == kCR || stop == kLF) {
            ++next_;
            // The LF of a pair may be the first byte of the next filling; without this Fill it
            // would be taken for an empty line.
            if (stop == kCR && Fill() && Peek() == kLF)
                ++next_;
            return true;
        }
    }
}
