// The program's messages for the system's errors in opening and reading a text file.
#include "checksum_list/text_file_error.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using TextFileError = TScratchFolderTest;

} // namespace

// The same ENOENT gives two messages: "File not found" when the folder exists, as for here, and
// "Invalid filename" when the folder "a" is missing. That makes the path matter as well as the
// code. Codes without a message of their own show their number, such as 5 for EIO.
TEST_F(TextFileError, SystemErrorsMapToTheProgramsMessages) {
    const std::string here = (folder_ / "x.md5").string();
    EXPECT_EQ(InOutErrorMessage(ENOENT, here), "File not found");
    EXPECT_EQ(InOutErrorMessage(ENOENT, (folder_ / "a" / "x.md5").string()), "Invalid filename");
    EXPECT_EQ(InOutErrorMessage(ENOTDIR, here), "Invalid filename");
    EXPECT_EQ(InOutErrorMessage(EMFILE, here), "Too many open files");
    EXPECT_EQ(InOutErrorMessage(ENFILE, here), "Too many open files");
    EXPECT_EQ(InOutErrorMessage(EACCES, here), "File access denied");
    EXPECT_EQ(InOutErrorMessage(EPERM, here), "File access denied");
    EXPECT_EQ(InOutErrorMessage(EIO, here), "I/O error 5");
    EXPECT_EQ(InOutErrorMessage(EISDIR, here), "I/O error 21");
}
