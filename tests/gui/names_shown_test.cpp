// Names that could rearrange or hide text on screen show their control characters as
// codes in rows, in the memo and in messages, while the bytes that open and save files
// stay as they are; a message naming a very long path wraps.
#include "known_sums.h"
#include "modal_answers.h"
#include "program_fixture.h"

#include "gui/shell/error_report.h"
#include "gui/text/fitted_message.h"
#include "gui/widgets/uniform_list_view.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// "a", right-to-left override, "txt.exe", an escape sequence and a bell.
const std::string kTrickyName = "a\xE2\x80\xAEtxt.exe\x1B[2J\x07";
const QString kTrickyShown = QStringLiteral("a<U+202E>txt.exe<U+001B>[2J<U+0007>");

class NamesShown : public TProgramFixture {
protected:
    std::string MakeBytesFile(const std::string& name, const std::string& bytes) {
        const std::string path = PathBytes(folder_.path()) + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

} // namespace

TEST_F(NamesShown, ARowShowsTheCodesAndItsFileIsStillFoundByItsBytes) {
    MakeBytesFile(kTrickyName, "abc");
    const std::string list = MakeBytesFile("list.md5", kAbcSum + " *" + kTrickyName + "\r\n");
    ShowMainWindow();
    frmMainForm->CompareFromMD5File(list);
    const QAbstractItemModel* model = frmMainForm->lvMD5Contents->model();
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(), kTrickyShown);
    EXPECT_EQ(model->data(model->index(0, 0), Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("OK"));
    EXPECT_EQ(model->data(model->index(0, 0), Qt::ToolTipRole).toString().remove(QChar(0x200B)),
              kTrickyShown + QStringLiteral("\nOK"));
}

TEST_F(NamesShown, TheMemoShowsTheCodesAndTheSavedFileHasTheBytes) {
    const std::string file = MakeBytesFile(kTrickyName, "abc");
    ShowMainWindow();
    frmMainForm->CreateFromFiles({file});
    EXPECT_EQ(frmMainForm->mmoMD5List->toPlainText(),
              QString::fromStdString(kAbcSum + " *") + kTrickyShown);

    const QString saved = folder_.filePath(QStringLiteral("sums.md5"));
    AnswerNextFileDialog({saved});
    frmMainForm->cmdSaveMD5Click();
    std::ostringstream bytes;
    bytes << std::ifstream(PathBytes(saved), std::ios::binary).rdbuf();
    EXPECT_EQ(bytes.str(), kAbcSum + " *" + kTrickyName + "\r\n");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(NamesShown, AMessageShowsTheCodes) {
    ShowMainWindow();
    frmMainForm->chkIncPath->setChecked(true);
    const std::string missing = PathBytes(folder_.path()) + "/" + kTrickyName;
    RunHandler([&] { frmMainForm->CreateFromFiles({missing}); });
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_TRUE(errors_[0].endsWith(QStringLiteral("/") + kTrickyShown))
        << errors_[0].toStdString();
    EXPECT_FALSE(errors_[0].contains(QChar(0x202E)));
}

TEST_F(NamesShown, AMessageNamingAVeryLongPathWrapsWithinTheScreen) {
    // 3,800 bytes: folders of 200 characters, one "/" between them.
    std::string path;
    while (path.size() < 3800)
        path += "/" + std::string(200, 'd');
    Interactions::Reset(); // the real message box
    QSize boxSize;
    QString shown;
    {
        const TModalAnswers answers({[&](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            boxSize = box->size();
            shown = box->text();
            box->accept();
        }});
        RunHandler([&] { frmMainForm->CreateFromFiles({path}); });
    }
    // Its lines are filled, so the box fits the screen both ways and its button is in reach.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_GT(boxSize.width(), 0);
    EXPECT_LE(boxSize.width(), screen.width() * 3 / 4) << "screen width " << screen.width();
    EXPECT_LE(boxSize.height(), screen.height()) << "screen height " << screen.height();
    // The box says what went wrong and ends with the file's name, whatever the points
    // where its lines may break.
    shown.remove(QChar(0x200B));
    const QString message =
        QStringLiteral("Cannot open file ") + QString::fromStdString(path) + QStringLiteral(".");
    EXPECT_EQ(shown, FittedMessage(message).remove(QChar(0x200B)));
    EXPECT_TRUE(shown.startsWith(message.left(500)));
    EXPECT_TRUE(shown.endsWith(message.right(300)));
}
