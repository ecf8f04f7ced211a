// Third tab: hash picked files and save their lines as an MD5 file.
#include "windows/main.h"

#include "tasks/UpdateProgress.h"
#include "tasks/busy_state.h"
#include "tasks/md5_entry_line.h"
#include "tasks/md5_file_writer.h"
#include "tasks/md5_list_creation.h"
#include "windows/app_cursor.h"
#include "windows/error_report.h"
#include "windows/file_name_bytes.h"
#include "windows/fonts.h"
#include "windows/visible_text.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

void TfrmMainForm::SetUpCreateTab() {
    mmoMD5List->setFont(MemoFont());
    mmoMD5List->setAccessibleName(QStringLiteral("MD5 lines"));
    pbCreateMD5->setAccessibleName(QStringLiteral("Progress"));
    connect(cmdBrowseMulti, &QPushButton::clicked, this,
            Handler(this, &TfrmMainForm::cmdBrowseMultiClick));
    connect(cmdSaveMD5, &QPushButton::clicked, this, Handler(this, &TfrmMainForm::cmdSaveMD5Click));
}

void TfrmMainForm::cmdBrowseMultiClick() {
    OpenDialog1->MultiSelect = true;
    OpenDialog1->Filter = QStringLiteral("All Files (*.*)|*.*");
    if (!OpenDialog1->Execute(this))
        return;
    CreateFromFiles(OpenDialog1->FileBytes);
}

void TfrmMainForm::CreateFromFiles(const std::vector<std::string>& items) {
    if (items.empty())
        return;
    TBusyGuard busy(TTaskPage::CreateMD5);
    EnterBusyState(TTaskPage::CreateMD5);
    TStopRequest::TRun run(stopRequest_);
    mmoMD5List->clear();
    md5ListLines_.clear();

    // Lines and status reach the screen in batches; between them they wait here.
    QString waitingLines;
    bool firstShowing = true;
    TMD5ListCreation creation(chkIncPath->isChecked(), UpdateProgress, stopRequest_);
    const auto countText = [&] {
        QString text =
            GetFileTxt(static_cast<int>(md5ListLines_.size())) + QStringLiteral(" added");
        if (creation.Skipped() > 0)
            text += QStringLiteral(" (%1 skipped)").arg(creation.Skipped());
        return text;
    };
    TDisplayPacer display(
        [&] {
            if (!waitingLines.isEmpty())
                mmoMD5List->appendPlainText(waitingLines);
            waitingLines.clear();
            lblCreateMD5->setText(countText());
            // The whole window once, for the busy look; afterwards the run changes only
            // the list and the status line, and repainting just those costs a third.
            if (firstShowing) {
                RepaintMainWindowNow();
                firstShowing = false;
            } else {
                mmoMD5List->repaint();
                lblCreateMD5->repaint();
            }
        },
        displayClock_);
    display.Changed();

    creation.FileDone = [&](const TFileDigest& digest, std::string_view name) {
        md5ListLines_.push_back(MD5EntryLine(digest, name));
        if (!waitingLines.isEmpty())
            waitingLines += QLatin1Char('\n');
        waitingLines += QString::fromLatin1(DigestToHex(digest)) + QStringLiteral(" *") +
                        VisibleText(DecodedFileName(name));
        display.Changed();
    };
    try {
        creation.Run(items);
    } catch (const EStopped&) {
        // As after a failure: the lines made so far stay, the Save button and the save
        // dialog's folder keep what they had before the run.
        display.Flush();
        lblCreateMD5->setText(QStringLiteral("Stopped: ") + countText());
        busy.Leave();
        return;
    } catch (...) {
        display.Flush();
        throw;
    }
    display.Flush();

    SaveDialog1->InitialDir = QFileInfo(DecodedFileName(items.front())).absolutePath();
    SaveDialog1->OfferedName = creation.FirstFolderName().empty()
                                   ? QString()
                                   : DecodedFileName(creation.FirstFolderName() + ".md5");
    busy.Leave([this] { cmdSaveMD5->setEnabled(!md5ListLines_.empty()); });
}

void TfrmMainForm::cmdSaveMD5Click() {
    if (!SaveDialog1->Execute(this))
        return;
    TWaitPointer wait;
    WriteMD5File(FileNameBytes(SaveDialog1->FileName), md5ListLines_);
}
