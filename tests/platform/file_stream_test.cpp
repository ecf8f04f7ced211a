// Opening files for hashing: regular files only, never blocking, never opening anything
// else, the path in the message; files whose size reads 0 are read all the same.
#include "digest/md5_2.h"
#include "memory_stream.h"
#include "no_progress.h"
#include "platform/errors.h"
#include "platform/file_stream.h"
#include "platform/known_size_file_stream.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class FileStreamTest : public ::testing::Test {
protected:
    TScratchFolder scratch_;
    const fs::path folder_ = scratch_.Path();
};

} // namespace

TEST_F(FileStreamTest, HashesARegularFileFromPositionZero) {
    const fs::path path = folder_ / "abc.txt";
    std::ofstream(path) << "abc";
    TFileStream stream(path.string());
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_EQ(stream.Size(), 3);
    TFileDigest digest{};
    HashStream(&stream, NoProgress, digest);
    EXPECT_EQ(DigestToHex(digest), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(FileStreamTest, AnythingButAnExistingRegularFileFailsAtOnceWithItsPath) {
    const fs::path fifo = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path socketPath = folder_ / "sock";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    const std::string paths[] = {
        (folder_ / "missing.txt").string(),
        folder_.string(),
        fifo.string(),
        socketPath.string(),
        "/dev/zero",
        "relative/does/not/exist",
    };
    for (const std::string& path : paths) {
        const auto start = std::chrono::steady_clock::now();
        try {
            TFileStream stream(path);
            ADD_FAILURE() << "opened " << path;
        } catch (const EFOpenError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file " + path);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << path;
    }
    ::close(listener);
}

TEST_F(FileStreamTest, WhatIsNoRegularFileIsNeverOpened) {
    // Opening a FIFO would release a writer waiting for its reader, only for it to die
    // of SIGPIPE when the reader closes unread.
    const fs::path fifo = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path folder = folder_ / "folder";
    fs::create_directory(folder);
    const int opens = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(opens, 0);
    for (const fs::path& path : {fifo, folder}) {
        ASSERT_GE(::inotify_add_watch(opens, path.c_str(), IN_OPEN), 0);
        EXPECT_THROW(TFileStream{path.string()}, EFOpenError) << path;
    }
    char events[4096];
    EXPECT_EQ(::read(opens, events, sizeof events), -1) << "something was opened";
    ::close(opens);
}

// A name a folder's listing gave as a regular file is opened without asking first; what
// was put in its place since (a FIFO, a folder) is still refused at once, without waiting.
TEST_F(FileStreamTest, NameListedAsRegularFileIsOpenedWithoutAskingFirst) {
    std::ofstream(folder_ / "abc.txt") << "abc";
    TFileStream stream(AT_FDCWD, (folder_ / "abc.txt").string(), "abc.txt",
                       TFileStream::TListedRegular{});
    TFileDigest digest{};
    HashStream(&stream, NoProgress, digest);
    EXPECT_EQ(DigestToHex(digest), "900150983cd24fb0d6963f7d28e17f72");

    const fs::path fifo = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(folder_ / "folder");
    for (const fs::path& path : {fifo, folder_ / "folder", folder_ / "missing"}) {
        const auto start = std::chrono::steady_clock::now();
        try {
            TKnownSizeFileStream opened(AT_FDCWD, path.string(), "shown",
                                        TFileStream::TListedRegular{});
            ADD_FAILURE() << "opened " << path;
        } catch (const EFOpenError& error) {
            EXPECT_EQ(std::string(error.what()), "Cannot open file shown");
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << path;
    }
}

TEST_F(FileStreamTest, FileWhoseSizeReadsZeroIsHashedWhole) {
    const fs::path empty = folder_ / "empty";
    std::ofstream{empty};
    // The kernel makes these up as they are read; their size reads 0.
    for (const std::string& path :
         {std::string("/proc/version"), std::string("/proc/self/cmdline"), empty.string()}) {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        EXPECT_EQ(bytes.empty(), path == empty.string()) << path;
        TMemoryStream content(bytes);
        TFileDigest expected{};
        HashStream(&content, NoProgress, expected);

        TFileStream stream(path);
        EXPECT_EQ(stream.Size(), 0) << path;
        TFileDigest digest{};
        HashStream(&stream, NoProgress, digest);
        EXPECT_EQ(DigestToHex(digest), DigestToHex(expected)) << path;
    }
}

TEST_F(FileStreamTest, NameThatIsNotUtf8OpensByItsBytes) {
    const std::string name = (folder_ / "caf\xe9.bin").string();
    std::ofstream(name) << "abc";
    TFileStream stream(name);
    EXPECT_EQ(stream.Size(), 3);
}

TEST_F(FileStreamTest, SizeFollowsTheFileWhileItIsOpenAndReadsStayInPlace) {
    const fs::path path = folder_ / "changing.bin";
    std::ofstream(path) << "abcdef";
    TFileStream stream(path.string());
    char two[2];
    stream.ReadBuffer(two, 2);
    EXPECT_EQ(std::string(two, 2), "ab");
    std::ofstream(path, std::ios::app) << "ghij";
    EXPECT_EQ(stream.Size(), 10);
    stream.ReadBuffer(two, 2); // asking the size moved nothing
    EXPECT_EQ(std::string(two, 2), "cd");
    EXPECT_EQ(stream.Position(), 4);
    fs::resize_file(path, 3);
    EXPECT_EQ(stream.Size(), 3);
    EXPECT_THROW(stream.ReadBuffer(two, 2), EReadError);
}

// The size is asked again once reading has reached the size known: a file that grows is
// read to its new end, and a whole file still hashes the same.
TEST_F(FileStreamTest, KnownSizeStreamAsksAgainOnlyAtTheKnownEnd) {
    const fs::path path = folder_ / "growing.bin";
    std::ofstream(path) << "abcdef";
    TKnownSizeFileStream stream(path.string());
    EXPECT_EQ(stream.Size(), 6);
    std::ofstream(path, std::ios::app) << "ghij";
    EXPECT_EQ(stream.Size(), 6); // not yet at the known end
    char six[6];
    stream.ReadBuffer(six, 6);
    EXPECT_EQ(stream.Size(), 10);
    std::ofstream(path, std::ios::app) << "k";
    EXPECT_EQ(stream.Size(), 10); // asked at this position already

    std::ofstream(path, std::ios::trunc) << "abc";
    TKnownSizeFileStream whole(path.string());
    TFileDigest digest{};
    HashStream(&whole, NoProgress, digest);
    EXPECT_EQ(DigestToHex(digest), "900150983cd24fb0d6963f7d28e17f72");
}
