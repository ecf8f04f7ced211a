#pragma once
// The "Check for Updates" window. Every show runs the whole check before the window
// appears: it either offers a newer release with a link that opens the download in the
// browser and ends the program, says that the latest version is installed, or says
// that the update file could not be fetched.

#include "info/update_check.h"
#include "ui_chk4updt.h"

#include <QDialog>

#include <string>

// The controls are those of the layout, named as there (Ui::TfrmChk4Updt).
class TfrmChk4Updt : public QDialog, public Ui::TfrmChk4Updt {
    Q_OBJECT
public:
    explicit TfrmChk4Updt(QWidget* parent = nullptr);
    ~TfrmChk4Updt() override;

    void lblLinkClick();
    void cmdCloseClick();
    void FormShow();

    // Where the update file comes from: the maker's site, or a test's own server.
    TUpdateSite UpdateSite;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // "Location" + "FileName" of the last newer release found.
    std::string linkTarget_;
};

// The program-wide update window.
extern TfrmChk4Updt* frmChk4Updt;
