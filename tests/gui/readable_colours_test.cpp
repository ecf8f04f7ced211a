// The fixed colours on a dark and on a light theme: computed contrast of each coloured
// text against its background, at least 4.5:1 on the dark one; on the light one the
// colours of the layouts and of the verdicts stay exactly as they are.
#include "known_sums.h"
#include "program_fixture.h"

#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/Chk4Updt.h"
#include "gui/main_window/run_bar_words.h"
#include "gui/shell/readable_colours.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// As GTK's Adwaita dark theme gives it to Qt.
QPalette DarkPalette() {
    QPalette palette;
    const QColor window(0x35, 0x35, 0x35), text(0xee, 0xee, 0xec), base(0x2d, 0x2d, 0x2d);
    for (const auto role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Base, base);
    return palette;
}

class ReadableColours : public TProgramFixture {
protected:
    void SetUp() override {
        light_ = QApplication::palette();
        TProgramFixture::SetUp();
    }
    void TearDown() override {
        TProgramFixture::TearDown();
        QApplication::setPalette(light_);
    }
    // Every text in a fixed colour, with the colour the layout gives it.
    struct TColoured {
        QWidget* control;
        QPalette::ColorRole text;
        QPalette::ColorRole background;
        QColor fixed;
    };
    std::vector<TColoured> Coloured() const {
        const QColor blue(0, 0, 255), black(0, 0, 0);
        return {
            {frmMainForm->grp1CmpSingleFile, QPalette::WindowText, QPalette::Window, blue},
            {frmMainForm->grp2CmpSingleFile, QPalette::WindowText, QPalette::Window, blue},
            {frmMainForm->grp1CreateMD5, QPalette::WindowText, QPalette::Window, blue},
            {frmMainForm->txtFileNm, QPalette::Text, QPalette::Button, black},
            {frmMainForm->txtSource, QPalette::Text, QPalette::Base, black},
            {frmMainForm->chkIncPath, QPalette::WindowText, QPalette::Window, black},
            {frmMainForm->lblAbout, QPalette::WindowText, QPalette::Window, blue},
            {frmMainForm->lblChk4Updt, QPalette::WindowText, QPalette::Window, blue},
            {frmAbout->lblHomePage, QPalette::WindowText, QPalette::Window, blue},
            {frmChk4Updt->lblLink, QPalette::WindowText, QPalette::Window, blue},
        };
    }
    // The verdict's colour and background after a comparison of abc.txt with sum.
    std::pair<QColor, QColor> Verdict(const QString& sum) {
        frmMainForm->txtSource->setText(sum);
        frmMainForm->cmdCompareClick();
        const QPalette palette = frmMainForm->lblResult->palette();
        return {palette.color(QPalette::WindowText), palette.color(QPalette::Window)};
    }
    QPalette light_;
};

} // namespace

TEST(Contrast, RatiosAsTheWcagGivesThem) {
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Qt::white, Qt::white), 1.0);
    EXPECT_NEAR(ContrastRatio(QColor(0, 0, 255), Qt::white), 8.59, 0.01);
    EXPECT_TRUE(IsDarkBackground(QColor(0x35, 0x35, 0x35)));
    EXPECT_FALSE(IsDarkBackground(QColor(0xef, 0xef, 0xef)));
    // Blue and red on a dark background become lighter, still blue and red.
    const QColor dark(0x35, 0x35, 0x35);
    for (const QColor fixed : {QColor(0, 0, 255), QColor(255, 0, 0)}) {
        const QColor readable = ReadableColour(fixed, dark, Qt::white);
        EXPECT_GE(ContrastRatio(readable, dark), kLeastContrast);
        EXPECT_LT(ContrastRatio(readable, dark), kLeastContrast + 1.0);
        EXPECT_EQ(readable.hue(), fixed.hue());
    }
}

TEST_F(ReadableColours, EachColouredTextReadsOnADarkTheme) {
    MakeFile("abc.txt", "abc");
    frmMainForm->ShowPickedFile(frmMainForm->txtFileNm, PathBytes(folder_.filePath("abc.txt")));
    QApplication::setPalette(DarkPalette());
    const QPalette dark = DarkPalette();
    for (const TColoured& c : Coloured()) {
        c.control->ensurePolished();
        const QColor text = c.control->palette().color(c.text);
        const QColor background = dark.color(c.background);
        EXPECT_GE(ContrastRatio(text, background), kLeastContrast)
            << c.control->objectName().toStdString() << " " << text.name().toStdString();
    }
    for (const QString& sum : {QString::fromStdString(kAbcSum), QString(32, QLatin1Char('0'))}) {
        const auto [text, background] = Verdict(sum);
        EXPECT_GE(ContrastRatio(text, background), kLeastContrast) << sum.toStdString();
    }

    // Back on the light theme, the layouts' colours are as before, exactly.
    QApplication::setPalette(light_);
    for (const TColoured& c : Coloured()) {
        c.control->ensurePolished();
        EXPECT_EQ(c.control->palette().color(c.text), c.fixed)
            << c.control->objectName().toStdString();
    }
    EXPECT_EQ(frmMainForm->grp1CmpSingleFile->styleSheet(),
              QStringLiteral("QGroupBox { color: rgb(0, 0, 255); }"));
    EXPECT_EQ(Verdict(QString::fromStdString(kAbcSum)).first, QColor(0, 0, 255));
    EXPECT_EQ(Verdict(QString(32, QLatin1Char('0'))).first, QColor(255, 0, 0));
}

// During a run the tabs are disabled, but the progress bar's words must read as on an
// enabled bar: a disabled theme's colours put light text on a light grey bar.
TEST_F(ReadableColours, TheRunBarsWordsReadAsOnAnEnabledBar) {
    QApplication::setPalette(DarkPalette());
    QProgressBar& bar = *frmMainForm->pbCmpMD5;
    StartRunBar(bar);
    const QPalette palette = bar.palette();
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> textOn[] = {
        {QPalette::Text, QPalette::Base}, {QPalette::HighlightedText, QPalette::Highlight}};
    for (const auto& [text, background] : textOn)
        EXPECT_GE(ContrastRatio(palette.color(QPalette::Disabled, text),
                                palette.color(QPalette::Disabled, background)),
                  ContrastRatio(palette.color(QPalette::Active, text),
                                palette.color(QPalette::Active, background)))
            << text;
}
