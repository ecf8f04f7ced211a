#pragma once
// The "Check for Updates" window.

#include <QDialog>

class TfrmChk4Updt : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChk4Updt(QWidget* parent = nullptr);
};

extern TfrmChk4Updt* frmChk4Updt;
