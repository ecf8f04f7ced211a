// First tab: compare one file with a typed sum or with a second file.
#include "gui/main_window/main.h"

#include "checksum_list/checksum_list_name.h"
#include "checksum_list/sum_text.h"
#include "digest/md5_2.h"
#include "digest/stream_digest.h"
#include "gui/main_window/signature_line.h"
#include "gui/shell/coloured_line.h"
#include "gui/shell/error_report.h"
#include "gui/text/file_name_bytes.h"
#include "gui/widgets/link_label.h"
#include "platform/errors.h"
#include "platform/file_exists.h"
#include "platform/file_stream.h"
#include "platform/path_names.h"
#include "signature/signature_files.h"
#include "signature/signature_words.h"
#include "tasks/UpdateProgress.h"
#include "tasks/tab_task.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr qsizetype kSumLength = 32;

// The algorithm of a sum typed into the second box: any text of exactly 32 characters is
// an MD5 sum, and 40, 56, 64, 96 or 128 hexadecimal digits are a sum of SHA-1, SHA-224,
// SHA-256, SHA-384 or SHA-512. Nothing for any other text (a text with a blank, say).
std::optional<TChecksumAlgorithm> TypedSumAlgorithm(const QString& text) {
    if (text.length() == kSumLength)
        return TChecksumAlgorithm::MD5;
    const std::string digits = text.toStdString();
    if (LeadingHexDigits(digits) != digits.size())
        return std::nullopt;
    const std::optional<TChecksumAlgorithm> algorithm = AlgorithmOfSumLength(digits.size());
    return algorithm == TChecksumAlgorithm::MD5 ? std::nullopt : algorithm;
}

// The second box holds a typed sum when its text is one and names no existing file;
// anything else is the name of the second file.
std::optional<TChecksumAlgorithm> HeldSumAlgorithm(const QString& text, const std::string& name) {
    const std::optional<TChecksumAlgorithm> algorithm = TypedSumAlgorithm(text);
    return algorithm && !FileExists(name) ? algorithm : std::nullopt;
}

TFileDigest DigestOf(TFileStream& file, const THashStop& stop) {
    TFileDigest digest{};
    HashStream(&file, UpdateProgress, digest, stop);
    return digest;
}

// The text of the file's digest, as the algorithm gives it.
std::string FileSum(const std::string& fileName, TChecksumAlgorithm algorithm,
                    const THashStop& stop) {
    TFileStream file(fileName);
    if (algorithm == TChecksumAlgorithm::MD5)
        return DigestToHex(DigestOf(file, stop));
    const std::vector<std::uint8_t> digest = StreamDigest(algorithm, file, UpdateProgress, stop);
    return BytesToHex(digest.data(), digest.size());
}

struct TTwoDigests {
    TFileDigest first;
    TFileDigest second;
};

// Both files are opened before either is hashed, so a file that cannot be opened
// fails the comparison before any work is done; the second file is hashed first.
TTwoDigests DigestsOfFiles(const std::string& firstName, const std::string& secondName,
                           const THashStop& stop) {
    TFileStream first(firstName);
    TFileStream second(secondName);
    const TFileDigest secondDigest = DigestOf(second, stop);
    return {DigestOf(first, stop), secondDigest};
}

// "SHA-256 of x.iso: ..." for the verdict's tooltip.
QString SumLine(TChecksumAlgorithm algorithm, const QString& shownName, const std::string& sum) {
    return QStringLiteral("%1 of %2: %3")
        .arg(QString::fromLatin1(AlgorithmName(algorithm)), QFileInfo(shownName).fileName(),
             QString::fromStdString(sum));
}

} // namespace

void TfrmMainForm::SetUpCompareTab() {
    QPalette palette = lblResult->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Button));
    lblResult->setPalette(palette);
    lblResult->setAutoFillBackground(true);

    // What a screen reader says for controls whose text says little by itself.
    txtFileNm->setAccessibleName(QStringLiteral("First file"));
    txtSource->setAccessibleName(QStringLiteral("MD5 sum or second file"));
    cmdBrowseSingle->setAccessibleName(QStringLiteral("Select first file"));
    cmdBrowseSource->setAccessibleName(QStringLiteral("Select second file"));
    pbCmpSgle->setAccessibleName(QStringLiteral("Progress"));

    // textChanged comes only when the text really changes, also when set by Browse.
    connect(txtFileNm, &QLineEdit::textChanged, this,
            Handler(this, &TfrmMainForm::txtFileNmChange));
    connect(txtSource, &QLineEdit::textChanged, this,
            Handler(this, &TfrmMainForm::txtFileNmChange));
    connect(cmdBrowseSingle, &QPushButton::clicked, this,
            Handler(this, &TfrmMainForm::cmdBrowseSingleClick));
    connect(cmdBrowseSource, &QPushButton::clicked, this,
            Handler(this, &TfrmMainForm::cmdBrowseSourceClick));
    connect(cmdCompare, &QPushButton::clicked, this, Handler(this, &TfrmMainForm::cmdCompareClick));
    // Enter in the second box compares, as the button does when it may.
    connect(txtSource, &QLineEdit::returnPressed, this, [this] {
        if (cmdCompare->isEnabled())
            cmdCompare->click();
    });

    // The sum offered under the second box goes when either box changes; a text in the
    // second box may offer one of its own. Enter and Space act on the link as a click, as
    // on every link.
    connect(txtFileNm, &QLineEdit::textChanged, this, [this] {
        besideSearch_.Drop();
        clipboardRead_.Drop();
        nothingBesideFirstFile_ = false;
        OfferSum(std::nullopt, {});
    });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (nothingBesideFirstFile_ && txtSource->text().isEmpty())
            OfferClipboardSum();
    });
    connect(txtSource, &QLineEdit::textChanged, this,
            Handler(this, &TfrmMainForm::OfferSumInSecondBox));
    connect(lblUseSum, &TLinkLabel::clicked, this, Handler(this, &TfrmMainForm::lblUseSumClick));
    OfferSum(std::nullopt, {});

    // The sums a comparison computed: in the verdict's tooltip and description, and copied
    // from its context menu.
    auto* copySum = new QAction(QStringLiteral("Copy sum"), lblResult);
    connect(copySum, &QAction::triggered, this,
            [this] { QGuiApplication::clipboard()->setText(computedSum_); });
    lblResult->addAction(copySum);
    for (QLineEdit* box : {txtFileNm, txtSource})
        connect(box, &QLineEdit::textChanged, this, [this] { ShowComputedSums({}); });
    ShowComputedSums({});
}

void TfrmMainForm::ShowComputedSums(const QString& sums) {
    if (sums.isEmpty())
        computedSum_.clear();
    lblResult->setToolTip(sums);
    lblResult->setAccessibleDescription(sums);
    lblResult->setContextMenuPolicy(sums.isEmpty() ? Qt::NoContextMenu : Qt::ActionsContextMenu);
}

void TfrmMainForm::txtFileNmChange() {
    cmdCompare->setEnabled(
        FileExists(pickedNames_.Bytes(txtFileNm)) &&
        (TypedSumAlgorithm(txtSource->text()) || FileExists(pickedNames_.Bytes(txtSource))));
    lblResult->clear();
    shownVerdict_.reset();
    compareSignature_->Clear();
}

void TfrmMainForm::cmdBrowseSingleClick() {
    Browse(txtFileNm);
}

void TfrmMainForm::cmdBrowseSourceClick() {
    Browse(txtSource);
}

void TfrmMainForm::Browse(QLineEdit* edit) {
    // The dialog is shared with the other tabs, which set it their own way.
    OpenDialog1->MultiSelect = false;
    OpenDialog1->Filter = QStringLiteral("All Files (*.*)|*.*");
    if (!OpenDialog1->Execute(this))
        return;
    ShowPickedFile(edit, OpenDialog1->FileBytes.front());
}

void TfrmMainForm::ShowPickedFile(QLineEdit* edit, const std::string& file) {
    pickedNames_.Show(edit, file);
    if (edit == txtFileNm)
        OfferSumForFirstFile();
}

void TfrmMainForm::cmdCompareClick() {
    TTabTask task(TTaskPage::CompareSingle, stopRequest_);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    shownVerdict_.reset();
    compareSignature_->Clear();
    ShowColouredLine(lblResult, windowText, QStringLiteral("Comparing..."));
    RepaintMainWindowNow();

    ShowComputedSums({});
    const QString second = txtSource->text();
    const std::string firstName = pickedNames_.Bytes(txtFileNm);
    std::string secondName = pickedNames_.Bytes(txtSource);
    std::optional<TChecksumAlgorithm> typed = HeldSumAlgorithm(second, secondName);
    // A sum taken with the link is tried as its algorithm first: 128 digits typed are
    // SHA-512 first.
    const bool taken = typed && takenSum_ && takenSum_->digits == second;
    TChecksumAlgorithm algorithm =
        taken ? takenSum_->algorithm : typed.value_or(TChecksumAlgorithm::MD5);
    std::string expected = second.toStdString();
    std::optional<TFoundSignature> signature;
    if (typed) {
        if (taken && !takenSum_->listPath.empty())
            signature = SignatureOfList(takenSum_->listPath);
    } else if ((signature = SignatureFile(secondName))) {
        // A signature picked stands for what it signs: the sum its list gives for the first
        // file, else the file itself. A list is never hashed as the second file.
        secondName = signature->signedPath;
        if (const std::optional<TListedSum> listed =
                SumListedFor(secondName, BareFileName(firstName))) {
            typed = listed->algorithm;
            algorithm = listed->algorithm;
            expected = listed->digits;
        } else if (IsChecksumListName(secondName) || IsClearsigned(secondName)) {
            throw Exception(std::string(BareFileName(secondName)) + " gives no sum for " +
                            std::string(BareFileName(firstName)));
        }
    }
    if (typed && !signature)
        signature = SignatureOverFile(firstName);
    if (signature)
        compareSignature_->Check(*signature);

    // 128 digits are SHA-512's or BLAKE2b-512's, and nothing in them says which: the other
    // is tried only when the first differs; the verdict names the one that matched, or both.
    std::optional<TChecksumAlgorithm> alsoTried;
    bool same = false;
    QString sums;
    const bool ended = task.Run(
        [&] {
            if (typed) {
                std::string sum = FileSum(firstName, algorithm, stopRequest_);
                same = SameSumText(sum, expected);
                sums = SumLine(algorithm, txtFileNm->text(), sum);
                const std::optional<TChecksumAlgorithm> other = OtherReadingOf(algorithm);
                if (!same && other) {
                    std::string otherSum = FileSum(firstName, *other, stopRequest_);
                    const QString otherLine = SumLine(*other, txtFileNm->text(), otherSum);
                    if (SameSumText(otherSum, expected)) {
                        same = true;
                        algorithm = *other;
                        sum = std::move(otherSum);
                        sums = otherLine;
                    } else {
                        alsoTried = other;
                        sums += QLatin1Char('\n') + otherLine;
                    }
                }
                computedSum_ = QString::fromStdString(sum);
            } else {
                const TTwoDigests digests = DigestsOfFiles(firstName, secondName, stopRequest_);
                same = SameDigest(digests.first, digests.second);
                computedSum_ = QString::fromStdString(DigestToHex(digests.first));
                sums = SumLine(algorithm, txtFileNm->text(), DigestToHex(digests.first)) +
                       QLatin1Char('\n') +
                       SumLine(algorithm, DecodedFileName(secondName), DigestToHex(digests.second));
            }
        },
        [&] {
            compareSignature_->Clear();
            ShowColouredLine(lblResult, windowText, QStringLiteral("Stopped."));
        });
    if (!ended)
        return;
    QString names = QString::fromLatin1(AlgorithmName(algorithm));
    if (alsoTried)
        names += QStringLiteral(" and ") + QString::fromLatin1(AlgorithmName(*alsoTried));
    shownVerdict_ =
        TShownVerdict{QStringLiteral("The ") + names + QStringLiteral(" sums are ") +
                          (same ? QStringLiteral("the same!") : QStringLiteral("different!")),
                      same};
    ShowComputedSums(sums);
    ShowCompareVerdict();
    compareSignature_->Show();
    task.Leave();
}

// "The same" shows in blue only when no signature tells against it: while the signature is
// still checked, or when it does not match, it shows in the window's text colour, the
// signature's line under it in the error colour, and a screen reader hears why with it.
void TfrmMainForm::ShowCompareVerdict() {
    if (!shownVerdict_)
        return;
    const std::optional<TSignatureVerdict>& signature = compareSignature_->Verdict();
    const bool doubted =
        compareSignature_->Found() && (!signature || SignatureTellsAgainst(*signature));
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    ShowColouredLine(lblResult,
                     !shownVerdict_->same ? kErrorColour
                     : doubted            ? windowText
                                          : kMatchColour,
                     shownVerdict_->text);
    const bool warned = shownVerdict_->same && signature && SignatureTellsAgainst(*signature);
    lblResult->setAccessibleDescription(warned ? compareSignature_->Words() + QLatin1Char('\n') +
                                                     lblResult->toolTip()
                                               : lblResult->toolTip());
}
