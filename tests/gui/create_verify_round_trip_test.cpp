// A list made on the "Create MD5" tab and saved verifies on the "Compare from MD5 File"
// tab with every entry matching, whatever the names hold.
#include "program_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <cstdio>

namespace {

class CreateThenVerify : public TProgramFixture {};

} // namespace

TEST_F(CreateThenVerify, ASavedListVerifiesWithEveryEntryMatching) {
    const std::string folder = PathBytes(folder_.path());
    const std::vector<std::string> names = {"abc.txt", "my file with blanks.txt",
                                            "caf\xE9 \xFF.txt", "empty"};
    std::vector<std::string> files;
    for (const std::string& name : names) {
        files.push_back(folder + "/" + name);
        std::FILE* file = std::fopen(files.back().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(name.c_str(), file);
        std::fclose(file);
    }
    ShowMainWindow();
    for (const bool fullPath : {false, true}) {
        SCOPED_TRACE(fullPath ? "full paths" : "bare names");
        frmMainForm->chkIncPath->setChecked(fullPath);
        frmMainForm->CreateFromFiles(files);
        const QString sums = folder_.filePath(QStringLiteral("sums.md5"));
        AnswerNextFileDialog({sums}); // confirming it makes its folder current
        frmMainForm->cmdSaveMD5->click();
        frmMainForm->CompareFromMD5File(PathBytes(sums));
        EXPECT_EQ(frmMainForm->lblCmpMD5->text().toStdString(), "4 files compared: 0 failed");
    }
    EXPECT_TRUE(errors_.empty());
}
