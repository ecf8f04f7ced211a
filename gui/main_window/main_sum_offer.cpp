// First tab: the link under the second box that offers a published sum of the first file,
// found beside it, on the clipboard or in the second box, and takes it into the box.
#include "gui/main_window/main.h"

#include "checksum_list/checksum_list_name.h"
#include "checksum_list/sum_beside_file.h"
#include "checksum_list/sum_in_text.h"
#include "gui/text/file_name_bytes.h"
#include "platform/file_exists.h"
#include "platform/path_names.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

QString AlgorithmText(TChecksumAlgorithm algorithm) {
    return QString::fromLatin1(AlgorithmName(algorithm));
}

// "Use the SHA-256 sum from SHA256SUMS" and the like.
QString UseSumFrom(TChecksumAlgorithm algorithm, const QString& source) {
    return QStringLiteral("Use the %1 sum from %2").arg(AlgorithmText(algorithm), source);
}

} // namespace

void TfrmMainForm::OfferSum(std::optional<TBoxSum> sum, const QString& link) {
    offeredSum_ = std::move(sum);
    lblUseSum->setText(offeredSum_ ? link : QString());
    lblUseSum->setVisible(offeredSum_.has_value());
    // A tab stop only while it shows.
    lblUseSum->setFocusPolicy(offeredSum_ ? Qt::StrongFocus : Qt::NoFocus);
}

void TfrmMainForm::OfferSumForFirstFile() {
    const std::string first = pickedNames_.Bytes(txtFileNm);
    const std::optional<TListedSum> listed = SumBesideFile(first);
    nothingBesideFirstFile_ = !listed;
    if (listed) {
        OfferSum(TBoxSum{QString::fromStdString(listed->digits), listed->algorithm},
                 UseSumFrom(listed->algorithm, DecodedFileName(listed->listName)));
        return;
    }
    OfferSumInSecondBox();
    if (!offeredSum_)
        OfferClipboardSum();
}

void TfrmMainForm::OfferClipboardSum() {
    const std::optional<TSumInText> copied =
        SumInText(QGuiApplication::clipboard()->text().toStdString());
    if (copied)
        OfferSum(TBoxSum{QString::fromStdString(copied->digits), copied->algorithm},
                 UseSumFrom(copied->algorithm, QStringLiteral("the clipboard")));
    else
        OfferSum(std::nullopt, QString());
}

void TfrmMainForm::OfferSumInSecondBox() {
    OfferSum(std::nullopt, QString());
    const QString text = txtSource->text();
    const std::string name = pickedNames_.Bytes(txtSource);
    if (FileExists(name)) {
        // A user who picked the list beside the download as the second file.
        if (!IsChecksumListName(name))
            return;
        const std::string first = pickedNames_.Bytes(txtFileNm);
        if (const std::optional<TListedSum> listed = SumListedFor(name, BareFileName(first)))
            OfferSum(TBoxSum{QString::fromStdString(listed->digits), listed->algorithm},
                     UseSumFrom(listed->algorithm, DecodedFileName(listed->listName)) +
                         QStringLiteral(" instead"));
        return;
    }
    // A text of 32 characters is a typed sum already, and so are the digits alone.
    if (text.length() == 32)
        return;
    const std::optional<TSumInText> held = SumInText(text.toStdString());
    if (held && QString::fromStdString(held->digits) != text)
        OfferSum(TBoxSum{QString::fromStdString(held->digits), held->algorithm},
                 QStringLiteral("Use the sum in the box"));
}

void TfrmMainForm::lblUseSumClick() {
    if (!offeredSum_)
        return;
    takenSum_ = offeredSum_;
    const bool hadFocus = lblUseSum->hasFocus();
    OfferSum(std::nullopt, QString());
    // As typing it would: the enabling rule runs when the text changes.
    txtSource->setText(takenSum_->digits);
    if (hadFocus)
        (cmdCompare->isEnabled() ? static_cast<QWidget*>(cmdCompare) : txtSource)->setFocus();
}
