#pragma once
// The line under a tab's result that tells what a signature says of a list or a download:
// who signed it, or what is wrong, in the error colour when the signature tells against
// the file, with "Use key file..." under it when the key is not among the user's. The
// check runs on a worker thread while the window goes on; the line wraps, and takes the
// height its words need.

#include "gui/shell/worker_result.h"
#include "signature/found_signature.h"
#include "signature/signature_verdict.h"

#include <QObject>
#include <QString>

#include <optional>
#include <string>

class QLabel;
class QWidget;
class TLinkLabel;

class TSignatureLine : public QObject {
    Q_OBJECT
public:
    // top: where the line starts on page; nothing: at the bottom of page, in room kept
    // free under its anchored controls. name: what a screen reader calls the line.
    TSignatureLine(QWidget* page, std::optional<int> top, const QString& name);

    // Checks found with the user's keys, and with keyFile for this check alone when one is
    // given. The line shows the verdict once Show was called.
    void Check(const TFoundSignature& found, const std::string& keyFile = {});
    // Forgets the check and hides the line.
    void Clear();
    // Shows the line: the verdict, or that the check runs.
    void Show();

    const std::optional<TFoundSignature>& Found() const { return found_; }
    // The verdict of the last check, once it ended.
    const std::optional<TSignatureVerdict>& Verdict() const { return verdict_; }
    // The words of the verdict, as the line shows them.
    QString Words() const;
    // How far the line reaches below the bottom of a page pageHeight high, or the room it
    // keeps at the bottom; 0 while hidden.
    int RoomBelow(int pageHeight) const;

    QLabel* Text() const { return text_; }
    TLinkLabel* UseKeyFile() const { return useKeyFile_; }

signals:
    // The check ended: its verdict is in.
    void checked();
    // The line's height changed.
    void heightChanged();
    // "Use key file..." was clicked.
    void keyFileWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Render();
    void Place();

    QWidget* page_;
    std::optional<int> top_;
    QLabel* text_;
    TLinkLabel* useKeyFile_;
    TWorkerResult<TSignatureVerdict> check_;
    std::optional<TFoundSignature> found_;
    std::optional<TSignatureVerdict> verdict_;
    bool shown_ = false;
    int height_ = 0;
};
