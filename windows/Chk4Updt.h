#pragma once
// The "Check for Updates" window. Every show runs the whole check before the window
// appears: it either offers a newer release with a link that opens the download in the
// browser and ends the program, says that the latest version is installed, or says
// that the update file could not be fetched.

#include "info/update_check.h"

#include <QDialog>

#include <memory>
#include <string>

QT_BEGIN_NAMESPACE
namespace Ui {
class TfrmChk4Updt;
}
class QGroupBox;
class QLabel;
class QPushButton;
QT_END_NAMESPACE
class TLinkLabel;

class TfrmChk4Updt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChk4Updt(QWidget* parent = nullptr);
    ~TfrmChk4Updt() override;

    QGroupBox* grpUpdtInfo;
    QGroupBox* grpVersion;
    QGroupBox* grpDownload;
    QPushButton* cmdClose;
    QLabel* lblInfo;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* lblCurVer;
    QLabel* lblAvailVer;
    QLabel* Label6;
    TLinkLabel* lblLink;

    void lblLinkClick();
    void cmdCloseClick();
    void FormShow();

    // Where the update file comes from: the maker's site, or a test's own server.
    TUpdateSite UpdateSite;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TfrmChk4Updt> ui_;
    // "Location" + "FileName" of the last newer release found.
    std::string linkTarget_;
};

// The program-wide update window.
extern TfrmChk4Updt* frmChk4Updt;
