#include "gui/shell/interactions.h"

#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace {

// A pattern as the dialog matches it here. On Windows "*.*" matches every name, also
// one without a dot (README, Makefile); matched literally it would hide those.
QString PatternForDialog(const QString& pattern) {
    return pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
}

// "MD5 Files (*.md5)|*.md5|All Files (*.*)|*.*" becomes
// "MD5 Files (*.md5) (*.md5);;All Files (*.*) (*)". The dialog hides the last bracket,
// the patterns it filters by, and shows the display text as given before it.
QString QtNameFilters(const QString& filter) {
    const QStringList items = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype k = 0; k + 1 < items.size(); k += 2) {
        QStringList patterns;
        for (const QString& pattern : items[k + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << PatternForDialog(pattern);
        filters << QStringLiteral("%1 (%2)").arg(items[k], patterns.join(QLatin1Char(' ')));
    }
    return filters.join(QStringLiteral(";;"));
}

// A file dialog that keeps the names of namesAsTyped as they were typed, without the
// default extension; the question before a file is replaced asks about the name kept.
class TFileDialogKeepingNames : public QFileDialog {
public:
    TFileDialogKeepingNames(QWidget* parent, const TFileDialogRequest& request)
        : QFileDialog(parent, request.title), defaultExt_(request.defaultExt),
          namesAsTyped_(request.namesAsTyped) {}

    void accept() override {
        setDefaultSuffix(QString());
        const QStringList typed = selectedFiles();
        const bool asTyped =
            typed.size() == 1 &&
            namesAsTyped_.contains(QFileInfo(typed.front()).fileName(), Qt::CaseInsensitive);
        setDefaultSuffix(asTyped ? QString() : defaultExt_);
        QFileDialog::accept();
    }

private:
    const QString defaultExt_;
    const QStringList namesAsTyped_;
};

QStringList RunFileDialog(QWidget* parent, const TFileDialogRequest& request) {
    TFileDialogKeepingNames dialog(parent, request);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setNameFilter(QtNameFilters(request.filter));
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    if (request.kind == TFileDialogRequest::TKind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles
                                            : QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultExt);
    }
    if (!request.fileName.isEmpty()) {
        // A full path would move the dialog to that path's folder: where an initial
        // folder is given, the earlier name is offered in that folder instead.
        dialog.selectFile(request.initialDir.isEmpty() ? request.fileName
                                                       : QFileInfo(request.fileName).fileName());
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

// The zero-width spaces that let a long name wrap are no text: a screen reader gets the
// error box's message without them.
const QString kErrorBoxName = QStringLiteral("mksumw_error_box");

QString Spoken(QString text) {
    return text.remove(QChar(0x200B));
}

class TSpokenErrorBox : public QAccessibleWidget {
public:
    explicit TSpokenErrorBox(QWidget* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}
    QString text(QAccessible::Text kind) const override {
        const QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Value || (kind == QAccessible::Name && text.isEmpty()))
            return Spoken(static_cast<const QMessageBox*>(widget())->text());
        return Spoken(text);
    }
};

QAccessibleInterface* SpokenErrorBox(const QString& className, QObject* object) {
    if (className == QLatin1String("QMessageBox") && object->objectName() == kErrorBoxName)
        return new TSpokenErrorBox(static_cast<QWidget*>(object));
    return nullptr;
}

void RunErrorBox(QWidget* parent, const QString& title, const QString& text) {
    static const bool spokenInstalled = (QAccessible::installFactory(SpokenErrorBox), true);
    (void)spokenInstalled;
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.setObjectName(kErrorBoxName);
    box.setTextFormat(Qt::PlainText);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(Spoken(text));
    box.exec();
}

// The desktop's opener gets the address byte for byte (QUrl would rewrite escapes
// such as "%2e"); it runs without a shell, so the address is only ever an argument.
void OpenInBrowser(const QString& url) {
    if (!QProcess::startDetached(QStringLiteral("xdg-open"), {url}))
        QDesktopServices::openUrl(QUrl(url));
}

} // namespace

namespace Interactions {

std::function<QStringList(QWidget*, const TFileDialogRequest&)> fileDialog;
std::function<void(QWidget*, const QString&, const QString&)> errorBox;
std::function<void(QDialog*)> showModal;
std::function<void(const QString&)> openUrl;

void Reset() {
    fileDialog = RunFileDialog;
    errorBox = RunErrorBox;
    showModal = [](QDialog* dialog) { dialog->exec(); };
    openUrl = OpenInBrowser;
}

namespace {
const bool kInstalled = (Reset(), true);
}

} // namespace Interactions
