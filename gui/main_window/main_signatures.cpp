// The signature lines of the first two tabs: where they go, the key file a user picks for
// one check, and the room the window makes for them.
#include "gui/main_window/main.h"

#include "gui/main_window/signature_line.h"
#include "gui/shell/error_report.h"

#include <algorithm>

namespace {

// Under the first tab's verdict line.
constexpr int kCompareSignatureTop = 232;

} // namespace

void TfrmMainForm::SetUpSignatureLines() {
    compareSignature_ =
        new TSignatureLine(tsCmpSgle, kCompareSignatureTop, QStringLiteral("Signature"));
    verifySignature_ = new TSignatureLine(tsCmpMD5, std::nullopt, QStringLiteral("Signature"));
    compareSignature_->Text()->setObjectName(QStringLiteral("lblSignature"));
    compareSignature_->UseKeyFile()->setObjectName(QStringLiteral("lblUseKeyFile"));
    verifySignature_->Text()->setObjectName(QStringLiteral("lblListSignature"));
    verifySignature_->UseKeyFile()->setObjectName(QStringLiteral("lblUseListKeyFile"));
    // "Use key file..." follows the tab's last control in the Tab order.
    setTabOrder(cmdCompare, compareSignature_->UseKeyFile());
    setTabOrder(lvMD5Contents, verifySignature_->UseKeyFile());
    for (TSignatureLine* line : {compareSignature_, verifySignature_}) {
        connect(line, &TSignatureLine::heightChanged, this,
                Handler(this, &TfrmMainForm::FitSignatureLines));
        connect(line, &TSignatureLine::keyFileWanted, this,
                [this, line] { RunHandler([&] { UseKeyFile(line); }); });
    }
    connect(compareSignature_, &TSignatureLine::checked, this,
            Handler(this, &TfrmMainForm::ShowCompareVerdict));
    keyDialog_.Title = QStringLiteral("Select the publisher's key");
    keyDialog_.Filter = QStringLiteral("Keys (*.asc *.gpg *.pub *.key)|*.asc;*.gpg;*.pub;*.key|"
                                       "All Files (*.*)|*.*");
}

void TfrmMainForm::UseKeyFile(TSignatureLine* line) {
    if (!line->Found() || !keyDialog_.Execute(this))
        return;
    line->Check(*line->Found(), keyDialog_.FileBytes.front());
}

void TfrmMainForm::FitSignatureLines() {
    const int pageHeight = PageControl1->currentWidget()->height() - grownBy_;
    const int wanted =
        std::max(compareSignature_->RoomBelow(pageHeight), verifySignature_->RoomBelow(pageHeight));
    if (wanted == grownBy_)
        return;
    const int grown = height() - grownBy_ + wanted;
    grownBy_ = wanted;
    resize(width(), grown);
}
