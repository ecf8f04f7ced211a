#pragma once
// The About window: product name and version, copyright notice, credit and licence
// line from the program's version block, the maker's logo, a link to the maker's home
// page and a donation button. Its texts are composed once, when it is created.

#include "ui_about.h"

#include <QDialog>

// The controls are those of the layout, named as there (Ui::TfrmAbout).
class TfrmAbout : public QDialog, public Ui::TfrmAbout {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    void FormCreate();
    void cmdOKClick();
    void lblHomePageClick();
    void imgPayPalClick();

private:
    void ShowPictures();
};

// The program-wide About window.
extern TfrmAbout* frmAbout;
