// Second tab: verify every file that an MD5 file lists.
#include "windows/main.h"

#include "tasks/UpdateProgress.h"
#include "tasks/busy_state.h"
#include "tasks/listed_path.h"
#include "tasks/md5_file_reader.h"
#include "tasks/md5_list_entry.h"
#include "tasks/verify_entry.h"
#include "windows/display_pacer.h"
#include "windows/error_report.h"
#include "windows/uniform_list_view.h"
#include "windows/verify_list_model.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

void TfrmMainForm::SetUpVerifyTab() {
    verifyList_ = new TVerifyListModel(*ImageList1, this);
    lvMD5Contents->setModel(verifyList_);
    lvMD5Contents->setIconSize(QSize(16, 16));
    QHeaderView* header = lvMD5Contents->header();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    // Needs the model set above: a header without a model has no section 0 to resize.
    header->resizeSection(0, 356);
    connect(cmdBrowseMD5, &QPushButton::clicked, this,
            Handler(this, &TfrmMainForm::cmdBrowseMD5Click));
}

void TfrmMainForm::cmdBrowseMD5Click() {
    // Set on each use, because the third tab shares this dialog and turns multiple selection on.
    OpenDialog1->MultiSelect = false;
    OpenDialog1->Filter = QStringLiteral("MD5 Files (*.md5)|*.md5|All Files (*.*)|*.*");
    if (!OpenDialog1->Execute(this))
        return;
    CompareFromMD5File(OpenDialog1->FileBytes.front());
}

// Verifies the list entry by entry within this one call. A stop and a normal end both leave the
// busy state here with a final count; any other exception goes on to the caller after the display
// is flushed.
void TfrmMainForm::CompareFromMD5File(const std::string& fileName) {
    TBusyGuard busy(TTaskPage::CompareFromMD5);
    EnterBusyState(TTaskPage::CompareFromMD5);
    TStopRequest::TRun run(stopRequest_);
    verifyList_->Clear();
    int failures = 0;
    const std::string listFolder = ListFolderOf(fileName);

    // The status text and the rows reach the screen at a human rate, not per entry.
    QString status = lblCmpMD5->text();
    // Takes status by reference, so a late refresh shows the newest text. status is declared
    // before display and therefore outlives its timer.
    TDisplayPacer display([&] {
        lblCmpMD5->setText(status);
        verifyList_->Publish();
        RepaintMainWindowNow();
    });
    const auto countText = [&] {
        return GetFileTxt(verifyList_->Count()) + QStringLiteral(" compared: ") +
               QString::number(failures) + QStringLiteral(" failed");
    };
    try {
        TMD5FileReader reader(fileName);
        TMD5KeptLine line;
        while (reader.ReadLine(line)) {
            // Events come first, so that a stop requested while they run is noticed by the next
            // line, before another file is hashed.
            LetEventsRunIfDue();
            stopRequest_.ThrowIfRequested();
            TMD5ListEntry entry = ReadMD5ListEntry(line);
            if (entry.kind == TMD5ListLineKind::Comment || entry.kind == TMD5ListLineKind::Blank)
                continue;
            // Counts finished rows only: while the fifth entry is hashed, the count is 4.
            status = QStringLiteral("Comparing... ") + GetFileTxt(verifyList_->Count()) +
                     QStringLiteral(" completed");
            display.Changed();
            const TEntryOutcome outcome =
                VerifyListedEntry(entry, listFolder, UpdateProgress, stopRequest_);
            // Every outcome other than a match counts as failed, whatever its cause.
            if (outcome != TEntryOutcome::Matched)
                ++failures;
            // The row is added after display.Changed, so it reaches the screen with a later
            // refresh; the last one depends on the Publish after the loop.
            verifyList_->Add(entry.name, entry.nameTooLong, outcome);
        }
    } catch (const EStopped&) {
        // The rows verified so far stay; the entry being hashed gets none.
        verifyList_->Publish();
        lblCmpMD5->setText(QStringLiteral("Stopped: ") + countText());
        busy.Leave();
        return;
    } catch (...) {
        // The rows verified so far and the last status stay on screen.
        display.Flush();
        throw;
    }
    verifyList_->Publish();
    // Replaces the running status, which is one entry behind by now.
    lblCmpMD5->setText(countText());
    busy.Leave();
}
