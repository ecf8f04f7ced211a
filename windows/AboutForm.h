#pragma once
// The About window: product name and version, copyright notice, credit and licence
// line from the program's version block, the maker's logo, a link to the maker's home
// page and a donation button. Its texts are composed once, when it is created.

#include <QDialog>

#include <memory>

QT_BEGIN_NAMESPACE
namespace Ui {
class TfrmAbout;
}
class QFrame;
class QLabel;
class QPushButton;
QT_END_NAMESPACE
class TLinkLabel;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    QFrame* Bevel1;
    QPushButton* cmdOK;
    QLabel* lblInfo;
    TLinkLabel* lblHomePage;
    QLabel* imgMarbleck;
    QFrame* Bevel2;
    TLinkLabel* imgPayPal;
    QLabel* lblLicense;

    void FormCreate();
    void cmdOKClick();
    void lblHomePageClick();
    void imgPayPalClick();

private:
    void ShowPictures();

    std::unique_ptr<Ui::TfrmAbout> ui_;
};

// The program-wide About window.
extern TfrmAbout* frmAbout;
