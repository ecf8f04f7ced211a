#include "gui/dialogs/AboutForm.h"

#include "gui/dialogs/dialog_border.h"
#include "gui/dialogs/jpeg_picture.h"
#include "gui/shell/error_report.h"
#include "gui/shell/interactions.h"
#include "gui/shell/readable_colours.h"
#include "gui/text/code_page_text.h"
#include "gui/widgets/link_label.h"
#include "info/GetFileVerInfo.h"
#include "info/about_text.h"
#include "info/web_addresses.h"
#include "platform/executable_path.h"

#include <string>
#include <vector>

TfrmAbout* frmAbout = nullptr;

namespace {

// The program breaks lines with a lone carriage return; Qt's labels break at line feeds.
QString ShownLineBreaks(QString text) {
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// Ui::TfrmAbout() value-initialises the control pointers to nullptr until setupUi.
TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent), Ui::TfrmAbout() {
    setupUi(this);
    SetDialogBorder(this);
    KeepColoursReadable(this);
    ShowPictures();
    connect(cmdOK, &QPushButton::clicked, this, Handler(this, &TfrmAbout::cmdOKClick));
    connect(lblHomePage, &TLinkLabel::clicked, this, Handler(this, &TfrmAbout::lblHomePageClick));
    connect(imgPayPal, &TLinkLabel::clicked, this, Handler(this, &TfrmAbout::imgPayPalClick));
    // A failure here is reported and the window is still created, keeping the design
    // texts it had not yet replaced.
    RunHandler([this] { FormCreate(); });
}

TfrmAbout::~TfrmAbout() {
    if (frmAbout == this)
        frmAbout = nullptr;
}

// A picture that cannot be decoded leaves its box empty.
void TfrmAbout::ShowPictures() {
    imgMarbleck->setPixmap(JpegPicture(QStringLiteral(":/images/marbleck.jpg")));
    const QPixmap donate = JpegPicture(QStringLiteral(":/images/donate.jpg"));
    imgPayPal->setPixmap(donate);
    imgPayPal->setAccessibleName(QStringLiteral("Donate with PayPal"));
    imgMarbleck->setAccessibleName(QStringLiteral("Marbleck logo"));
    if (!donate.isNull())
        imgPayPal->resize(donate.size()); // the button takes its picture's size
}

void TfrmAbout::FormCreate() {
    std::vector<std::string> strings;
    ReadVersionStrings(ExecutablePath(), strings);
    // One at a time, so that a text that fails leaves the later ones as designed.
    setWindowTitle(CodePageText(AboutTitle(strings)));
    lblInfo->setText(ShownLineBreaks(CodePageText(AboutInfo(strings))));
    lblLicense->setText(CodePageText(AboutLicence(strings)));
}

void TfrmAbout::cmdOKClick() {
    close();
}

void TfrmAbout::lblHomePageClick() {
    Interactions::openUrl(QString::fromStdString(HomePageURL));
}

void TfrmAbout::imgPayPalClick() {
    Interactions::openUrl(QString::fromStdString(DonationURL));
}
