#include "gui/dialogs/Chk4Updt.h"

#include "gui/dialogs/dialog_border.h"
#include "gui/shell/app_cursor.h"
#include "gui/shell/error_report.h"
#include "gui/shell/interactions.h"
#include "gui/shell/program_end.h"
#include "gui/shell/readable_colours.h"
#include "gui/text/code_page_text.h"
#include "gui/widgets/link_label.h"
#include "platform/executable_path.h"
#include "platform/web_link.h"

#include <QKeyEvent>
#include <QShowEvent>

TfrmChk4Updt* frmChk4Updt = nullptr;

namespace {

// A label that sizes itself to its text.
void SetAutoSizedText(QLabel* label, const std::string& text) {
    label->setText(CodePageText(text));
    label->adjustSize();
}

} // namespace

// Ui::TfrmChk4Updt() value-initialises the control pointers to nullptr until setupUi.
TfrmChk4Updt::TfrmChk4Updt(QWidget* parent) : QDialog(parent), Ui::TfrmChk4Updt() {
    setupUi(this);
    SetDialogBorder(this);
    KeepColoursReadable(this);
    Label2->adjustSize();
    Label3->adjustSize();
    connect(cmdClose, &QPushButton::clicked, this, Handler(this, &TfrmChk4Updt::cmdCloseClick));
    connect(lblLink, &TLinkLabel::clicked, this, Handler(this, &TfrmChk4Updt::lblLinkClick));
}

TfrmChk4Updt::~TfrmChk4Updt() {
    if (frmChk4Updt == this)
        frmChk4Updt = nullptr;
}

// Runs before the window becomes visible. A failure is reported and the window is
// still shown, with the texts it held before.
void TfrmChk4Updt::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        RunHandler([this] { FormShow(); });
    QDialog::showEvent(event);
}

// The window has no cancel button: Esc does not close it.
void TfrmChk4Updt::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmChk4Updt::FormShow() {
    SetAppCursor(TAppCursor::Wait);
    TUpdateCheckResult result;
    try {
        result = CheckForUpdate(ExecutablePath(), UpdateSite);
    } catch (...) {
        // The hourglass does not outlast a check that stopped.
        SetAppCursor(TAppCursor::Default);
        throw;
    }
    lblInfo->setText(CodePageText(result.info));
    SetAutoSizedText(lblCurVer, result.installedVersion);
    SetAutoSizedText(lblAvailVer, result.availableVersion);
    if (result.newerRelease)
        linkTarget_ = result.downloadAddress;
    grpDownload->setVisible(result.newerRelease);
    SetAppCursor(TAppCursor::Default);
}

void TfrmChk4Updt::cmdCloseClick() {
    close();
}

// Only a web address reaches the browser; the program ends either way, as it does
// when the browser cannot be started.
void TfrmChk4Updt::lblLinkClick() {
    if (IsWebAddress(linkTarget_))
        Interactions::openUrl(CodePageText(linkTarget_));
    close();
    RequestProgramEnd();
}
