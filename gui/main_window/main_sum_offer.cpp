// First tab: the link under the second box that offers a published sum of the first file,
// found beside it, on the clipboard or in the second box, and takes it into the box.
#include "gui/main_window/main.h"

#include "checksum_list/checksum_list_name.h"
#include "checksum_list/sum_beside_file.h"
#include "checksum_list/sum_in_text.h"
#include "gui/shell/error_report.h"
#include "gui/text/file_name_bytes.h"
#include "gui/text/visible_text.h"
#include "platform/file_exists.h"
#include "platform/path_names.h"
#include "signature/signature_files.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace {

QString AlgorithmText(TChecksumAlgorithm algorithm) {
    return QString::fromLatin1(AlgorithmName(algorithm));
}

// "Use the SHA-256 sum from SHA256SUMS" and the like.
QString UseSumFrom(TChecksumAlgorithm algorithm, const QString& source) {
    return QStringLiteral("Use the %1 sum from %2").arg(AlgorithmText(algorithm), source);
}

// " (not signed)" after the name of a list that has no signature.
QString SignedOrNot(bool listSigned) {
    return listSigned ? QString() : QStringLiteral(" (not signed)");
}

// A list's name as the link and the note show it: plain text that cannot reorder them.
QString ListName(const TListedSum& sum) {
    return VisibleText(DecodedFileName(sum.listName));
}

// "x.iso.sha256 and SHA256SUMS give different sums; using x.iso.sha256", each
// list named by name(sum). Sums of two algorithms cannot be told apart without hashing the
// file, so for those the note says only what else was found: "CHECKSUM also gives a SHA-512
// sum; using the SHA-256 sum from x.iso.sha256".
template <typename Name>
QString DisagreementNote(const TListedSum& offered, const TListedSum& other, Name name) {
    if (offered.algorithm != other.algorithm)
        return QStringLiteral("%1 also gives a %2 sum; using the %3 sum from %4")
            .arg(name(other), AlgorithmText(other.algorithm), AlgorithmText(offered.algorithm),
                 name(offered));
    if (offered.listName == other.listName)
        return QStringLiteral("%1 gives different sums; using the first").arg(name(offered));
    return QStringLiteral("%1 and %2 give different sums; using %1")
        .arg(name(offered), name(other));
}

// The note, and the line that shows it in label: where it is too wide, the lists' names
// are shortened alike, so that what the note says always shows.
TSumOfferNote DisagreementNoteIn(const QLabel* label, const TListedSum& offered,
                                 const TListedSum& other) {
    const QString whole = DisagreementNote(offered, other, ListName);
    // A label never shown yet has not taken the window's font.
    label->ensurePolished();
    const QFontMetrics metrics = label->fontMetrics();
    if (metrics.horizontalAdvance(whole) <= label->width())
        return {whole, whole};
    // A list may be named twice: each place a name goes is marked, then counted.
    const QChar mark(0x1);
    QString words =
        DisagreementNote(offered, other, [mark](const TListedSum&) { return QString(mark); });
    const auto names = static_cast<int>(words.count(mark));
    words.remove(mark);
    const int each = std::max(0, (label->width() - metrics.horizontalAdvance(words)) / names);
    return {whole, DisagreementNote(offered, other, [&](const TListedSum& sum) {
                return metrics.elidedText(ListName(sum), Qt::ElideMiddle, each);
            })};
}

} // namespace

void TfrmMainForm::OfferSum(std::optional<TBoxSum> sum, const QString& link,
                            const TSumOfferNote& note) {
    offeredSum_ = std::move(sum);
    lblUseSum->setText(offeredSum_ ? link : QString());
    lblUseSum->setVisible(offeredSum_.has_value());
    // A tab stop only while it shows.
    lblUseSum->setFocusPolicy(offeredSum_ ? Qt::StrongFocus : Qt::NoFocus);
    // The whole note is in the tooltip and read by screen readers.
    const TSumOfferNote shownNote = offeredSum_ ? note : TSumOfferNote();
    lblSumsDisagree->setText(shownNote.shown);
    lblSumsDisagree->setToolTip(shownNote.whole);
    lblSumsDisagree->setAccessibleName(shownNote.whole);
    lblSumsDisagree->setVisible(!shownNote.whole.isEmpty());
    // The note is no tab stop: whoever reaches the link by keyboard hears it there.
    lblUseSum->setAccessibleDescription(shownNote.whole);
}

void TfrmMainForm::OfferSumForFirstFile() {
    OfferSum(std::nullopt, QString());
    nothingBesideFirstFile_ = false;
    const std::string first = pickedNames_.Bytes(txtFileNm);
    besideSearch_.Start(
        this,
        [first] {
            TSumsBeside beside{SumBesideFile(first)};
            if (beside.sums.offered)
                beside.listSigned =
                    SignatureOfList(FolderPrefixOf(first) + beside.sums.offered->listName)
                        .has_value();
            return beside;
        },
        [this, first](const TSumsBeside& beside) {
            RunHandler([&] { ShowSumBesideFirstFile(first, beside); });
        });
}

void TfrmMainForm::ShowSumBesideFirstFile(const std::string& file, const TSumsBeside& beside) {
    const TSumBesideFile& sums = beside.sums;
    // Only ever a sum found for the file the box names now.
    if (file != pickedNames_.Bytes(txtFileNm))
        return;
    nothingBesideFirstFile_ = !sums.offered;
    if (const std::optional<TListedSum>& listed = sums.offered) {
        OfferSum(TBoxSum{QString::fromStdString(listed->digits), listed->algorithm,
                         FolderPrefixOf(file) + listed->listName},
                 UseSumFrom(listed->algorithm, ListName(*listed)) + SignedOrNot(beside.listSigned),
                 sums.disagreeing ? DisagreementNoteIn(lblSumsDisagree, *listed, *sums.disagreeing)
                                  : TSumOfferNote());
    } else {
        OfferSumInSecondBox();
        if (!offeredSum_)
            OfferClipboardSum();
    }
    emit sumBesideFirstFileShown();
}

void TfrmMainForm::OfferClipboardSum() {
    ReadShortClipboardText(clipboardRead_, this, [this](const TClipboardText& text) {
        RunHandler([&] {
            const std::optional<TSumInText> copied = text ? SumInText(*text) : std::nullopt;
            if (copied)
                OfferSum(TBoxSum{QString::fromStdString(copied->digits), copied->algorithm, {}},
                         UseSumFrom(copied->algorithm, QStringLiteral("the clipboard")));
            else
                OfferSum(std::nullopt, QString());
        });
    });
}

void TfrmMainForm::OfferSumInSecondBox() {
    // A sum on the clipboard is offered only for the boxes as they were when it was read.
    clipboardRead_.Drop();
    OfferSum(std::nullopt, QString());
    const QString text = txtSource->text();
    const std::string name = pickedNames_.Bytes(txtSource);
    if (FileExists(name)) {
        // A user who picked the list beside the download as the second file.
        if (!IsChecksumListName(name))
            return;
        const std::string first = pickedNames_.Bytes(txtFileNm);
        if (const std::optional<TListedSum> listed = SumListedFor(name, BareFileName(first)))
            OfferSum(TBoxSum{QString::fromStdString(listed->digits), listed->algorithm, name},
                     UseSumFrom(listed->algorithm, ListName(*listed)) +
                         SignedOrNot(SignatureOfList(name).has_value()) +
                         QStringLiteral(" instead"));
        return;
    }
    // A text of 32 characters is a typed sum already, and so are the digits alone.
    if (text.length() == 32)
        return;
    const std::optional<TSumInText> held = SumInText(text.toStdString());
    if (held && QString::fromStdString(held->digits) != text)
        OfferSum(TBoxSum{QString::fromStdString(held->digits), held->algorithm, {}},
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
