/*
 * Runs a signature check in the background and lays its sentence out on a tab page. Check stores
 * the signature and starts the worker, whose result fills verdict_; Show only raises shown_, so
 * the two may come in either order, and Clear undoes both. These changes end in Render, which
 * picks words, colour and visibility from found_, verdict_ and shown_ and then calls Place for the
 * geometry. A resize of the page goes to Place alone, as it changes the wrapping but not the
 * words.
 */
#include "gui/main_window/signature_line.h"

#include "gui/shell/coloured_line.h"
#include "gui/shell/error_report.h"
#include "gui/text/file_name_bytes.h"
#include "gui/text/visible_text.h"
#include "gui/text/wrappable_text.h"
#include "gui/widgets/anchors.h"
#include "gui/widgets/link_label.h"
#include "platform/path_names.h"
#include "signature/signature_check.h"
#include "signature/signature_words.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 3;

// The fingerprint is compared by eye as a whole: its groups do not break across lines.
QString FingerprintKeptTogether(QString words, const TSignatureVerdict& verdict) {
    const QString grouped = QString::fromStdString(GroupedFingerprint(verdict.key));
    if (grouped.isEmpty())
        return words;
    QString together = grouped;
    // U+00A0 looks like a space but allows no line break; words that do not contain the grouped
    // form come back unchanged.
    together.replace(QLatin1Char(' '), QChar(0x00A0));
    return words.replace(grouped, together);
}

} // namespace

TSignatureLine::TSignatureLine(QWidget* page, std::optional<int> top, const QString& name)
    : QObject(page), page_(page), top_(top), text_(new QLabel(page)),
      useKeyFile_(new TLinkLabel(page)) {
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    // Centred under the first tab's verdict, as it is; left under the verify tab's status.
    text_->setAlignment((top ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    // Under the first tab's verdict on its band of button face, as the verdict is.
    text_->setAutoFillBackground(top.has_value());
    text_->setAccessibleDescription(name);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    useKeyFile_->setText(QStringLiteral("Use key file..."));
    useKeyFile_->setAccessibleDescription(
        QStringLiteral("Check the signature with a key file of the publisher's"));
    // A tab stop while it shows: a hidden control takes no focus.
    useKeyFile_->setFocusPolicy(Qt::StrongFocus);
    connect(useKeyFile_, &TLinkLabel::clicked, this, &TSignatureLine::keyFileWanted);
    page->installEventFilter(this);
    // Nothing is found yet, so this hides both labels, which would otherwise appear together with
    // the page.
    Render();
}

void TSignatureLine::Check(const TFoundSignature& found, const std::string& keyFile) {
    found_ = found;
    // Without a verdict, Words says that the check is running instead of repeating the last
    // result.
    verdict_.reset();
    TSignatureKeys keys = UsersSignatureKeys();
    if (!keyFile.empty())
        keys.keyFiles.push_back(keyFile);
    // The work holds its own copies of found and keys, so a later Check or Clear cannot change
    // them under it.
    check_.Start(
        this, [found, keys] { return CheckSignature(found, keys); },
        [this](TSignatureVerdict verdict) {
            RunHandler([&] {
                verdict_ = std::move(verdict);
                Render();
                // Sent after Render, so a receiver finds the verdict, the text and the height
                // already up to date.
                emit checked();
            });
        });
    Render();
}

void TSignatureLine::Clear() {
    check_.Drop();
    found_.reset();
    verdict_.reset();
    shown_ = false;
    Render();
}

void TSignatureLine::Show() {
    shown_ = true;
    Render();
}

QString TSignatureLine::Words() const {
    if (!found_)
        return {};
    const std::string signedName(BareFileName(found_->signedPath));
    if (!verdict_)
        return QStringLiteral("Checking the signature of ") +
               VisibleText(DecodedFileName(signedName)) + QStringLiteral("...");
    return VisibleText(QString::fromStdString(
        SignatureSentence(*verdict_, signedName, BareFileName(found_->signaturePath))));
}

int TSignatureLine::RoomBelow(int pageHeight) const {
    if (height_ == 0)
        return 0;
    // With top 100 and height 40, a page 120 high gives 20, and one 200 high gives 0.
    return top_ ? std::max(0, *top_ + height_ - pageHeight) : height_;
}

void TSignatureLine::Render() {
    const bool shown = shown_ && found_;
    const bool tellsAgainst = verdict_ && SignatureTellsAgainst(*verdict_);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    const QString words = shown && verdict_ ? FingerprintKeptTogether(Words(), *verdict_)
                          : shown           ? Words()
                                            : QString();
    ShowColouredLine(text_, tellsAgainst ? kErrorColour : windowText, WrappableText(words));
    text_->setVisible(shown);
    const bool wantsKey = shown && verdict_ && SignatureWantsKey(*verdict_);
    useKeyFile_->setVisible(wantsKey);
    // Last, because Place measures the new text and reads which labels are visible.
    Place();
}

void TSignatureLine::Place() {
    const int width = std::max(1, page_->width() - 2 * kMargin);
    int height = 0;
    int textHeight = 0;
    // Asked relative to the page, so the height is also right while the page itself is hidden, as
    // on a tab not in front.
    if (text_->isVisibleTo(page_)) {
        textHeight = text_->heightForWidth(width);
        // A text 30 high takes 3 + 30 + 3 = 36; a link 16 high under it makes that 55.
        height = kGap + textHeight + kGap;
        if (useKeyFile_->isVisibleTo(page_))
            height += useKeyFile_->sizeHint().height() + kGap;
    }
    const int top = top_ ? *top_ : page_->height() - height;
    text_->setGeometry(kMargin, top + kGap, width, textHeight);
    const QSize link = useKeyFile_->sizeHint();
    const int linkLeft = top_ ? (page_->width() - link.width()) / 2 : kMargin;
    useKeyFile_->setGeometry(linkLeft, top + kGap + textHeight + kGap, link.width(), link.height());
    // Called with 0 too, when the line is hidden, so that the room does not stay reserved.
    if (!top_)
        ReserveBottom(page_, height);
    if (height != height_) {
        // Stored before the signal, because RoomBelow answers from it.
        height_ = height;
        emit heightChanged();
    }
}

bool TSignatureLine::eventFilter(QObject* watched, QEvent* event) {
    if (watched == page_ && event->type() == QEvent::Resize)
        Place();
    // The page still handles the event itself.
    return false;
}
