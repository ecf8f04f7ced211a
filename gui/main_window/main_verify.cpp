// Second tab: verify every file that a checksum list names.
#include "gui/main_window/main.h"

#include "checksum_list/checksum_list_name.h"
#include "engine/list_verify_run.h"
#include "gui/main_window/engine_task_feed.h"
#include "gui/main_window/run_bar_words.h"
#include "gui/main_window/run_repaint.h"
#include "gui/main_window/signature_line.h"
#include "gui/main_window/verify_list_actions.h"
#include "gui/main_window/verify_list_model.h"
#include "gui/shell/error_report.h"
#include "gui/text/file_name_bytes.h"
#include "gui/text/visible_text.h"
#include "gui/widgets/link_label.h"
#include "gui/widgets/uniform_list_view.h"
#include "platform/path_names.h"
#include "signature/signature_files.h"
#include "tasks/UpdateProgress.h"
#include "tasks/tab_task.h"
#include "tasks/whole_run_text.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

// The list's path from the root, so that it is found again whatever folder is current then.
std::string PathFromRoot(const std::string& path) {
    if (path.starts_with('/'))
        return path;
    std::string folder(PATH_MAX, '\0');
    if (::getcwd(folder.data(), folder.size()) == nullptr)
        return path;
    folder.resize(std::strlen(folder.c_str()));
    return folder + '/' + path;
}

} // namespace

void TfrmMainForm::SetUpVerifyTab() {
    verifyList_ = new TVerifyListModel(*ImageList1, this);
    lvMD5Contents->setModel(verifyList_);
    lvMD5Contents->setIconSize(QSize(16, 16));
    QHeaderView* header = lvMD5Contents->header();
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->resizeSection(0, 356);
    lvMD5Contents->setAccessibleName(QStringLiteral("Results"));
    auto* actions = new TVerifyListActions(lvMD5Contents, verifyList_); // owned by the list
    pbCmpMD5->setAccessibleName(QStringLiteral("Progress"));
    connect(cmdBrowseMD5, &QPushButton::clicked, this,
            Handler(this, &TfrmMainForm::cmdBrowseMD5Click));

    // The switch beside the list is the one of its context menu, with the failures' count.
    QAction* onlyFailures = actions->OnlyFailures;
    connect(chkOnlyFailures, &QCheckBox::toggled, onlyFailures, &QAction::setChecked);
    connect(onlyFailures, &QAction::toggled, chkOnlyFailures, &QCheckBox::setChecked);
    const auto showFailures = [this, onlyFailures] {
        chkOnlyFailures->setEnabled(onlyFailures->isEnabled());
        chkOnlyFailures->setText(
            QStringLiteral("Show only failures (%1)").arg(verifyList_->Failures()));
    };
    connect(onlyFailures, &QAction::changed, this, showFailures);
    connect(verifyList_, &QAbstractItemModel::rowsInserted, this, showFailures);
    connect(verifyList_, &QAbstractItemModel::modelReset, this, showFailures);
    showFailures();
    chkSkipMissing->setAccessibleDescription(chkSkipMissing->toolTip());
    connect(lblNotHere, &TLinkLabel::clicked, this, Handler(this, &TfrmMainForm::lblNotHereClick));
    // The controls added beside the list come after it.
    setTabOrder(cmdBrowseMD5, lvMD5Contents);
    setTabOrder(lvMD5Contents, chkSkipMissing);
    setTabOrder(chkSkipMissing, chkOnlyFailures);
    setTabOrder(chkOnlyFailures, lblNotHere);
}

void TfrmMainForm::lblNotHereClick() {
    chkSkipMissing->setChecked(true);
    CompareFromMD5File(lastVerifiedList_);
}

void TfrmMainForm::cmdBrowseMD5Click() {
    OpenDialog1->MultiSelect = false;
    OpenDialog1->Filter = QStringLiteral(
        "MD5 Files (*.md5)|*.md5|"
        "Checksum lists|*.md5;*.sha1;*.sha256;*.sha512;*.sha224;*.sha384;*.b2;*.sfv;MD5SUMS;"
        "SHA1SUMS;SHA256SUMS;SHA512SUMS;B2SUMS;CHECKSUM;CHECKSUMS|"
        "All Files (*.*)|*.*");
    if (!OpenDialog1->Execute(this))
        return;
    CompareFromMD5File(OpenDialog1->FileBytes.front());
}

void TfrmMainForm::CompareFromMD5File(const std::string& givenName) {
    TTabTask task(TTaskPage::CompareFromMD5, stopRequest_);
    verifyList_->Clear();
    lblNotHere->hide();
    // A signature given stands for the list it signs; a list's own signature is checked
    // beside the run.
    const std::optional<TFoundSignature> picked = SignatureFile(givenName);
    const std::string fileName = picked ? picked->signedPath : givenName;
    verifySignature_->Clear();
    if (const std::optional<TFoundSignature> signature =
            picked ? picked : SignatureOfList(fileName)) {
        verifySignature_->Check(*signature);
        verifySignature_->Show();
    }
    // A signature over a download, not over a list: its line says who signed the download,
    // and no bytes of the download are read as a list.
    if (picked && !IsChecksumListName(fileName) && !IsClearsigned(fileName)) {
        lblCmpMD5->setText(VisibleText(DecodedFileName(BareFileName(givenName))) +
                           QStringLiteral(" signs ") +
                           VisibleText(DecodedFileName(BareFileName(fileName))) +
                           QStringLiteral(", which is not a checksum list"));
        task.Leave();
        return;
    }
    lastVerifiedList_ = PathFromRoot(fileName);
    // Files not here, as sha256sum --ignore-missing passes over them: a name that leads
    // nowhere; those the user chose to skip get no row and count as no failure.
    const bool skipMissing = chkSkipMissing->isChecked();
    int notHere = 0;
    int filesHere = 0; // checksum lines whose file is here
    const std::optional<TChecksumAlgorithm> named = ListNamingOf(fileName).algorithm;
    verifyList_->SetMD5List(!named || *named == TChecksumAlgorithm::MD5);

    // The status text and the rows reach the screen at a human rate, not per entry.
    int entries = 0;
    int failures = 0;
    const auto countText = [&] {
        if (!skipMissing || notHere == 0)
            return GetFileTxt(entries) + QStringLiteral(" compared: ") + QString::number(failures) +
                   QStringLiteral(" failed");
        if (entries == 0)
            return QStringLiteral("No file verified: ") + ListedFilesNotHere(notHere) +
                   QStringLiteral(", skipped");
        return GetFileTxt(entries) + QStringLiteral(" compared: ") + QString::number(failures) +
               QStringLiteral(" failed; ") + GetFileTxt(notHere) +
               QStringLiteral(" not here, skipped");
    };
    const std::int64_t startMs = TaskClockMs();
    TListVerifyRun* runShown = nullptr; // for the whole run on the status line
    // The status is worded when it shows, not for every entry: the time left then also
    // moves while one large file is hashed.
    const auto showStatus = [&] {
        const std::int64_t elapsedMs = TaskClockMs() - startMs;
        if (elapsedMs >= kWholeRunAfterMs)
            runShown->WantBytes(); // the time left shows from now on
        const int done = entries + (skipMissing ? notHere : 0);
        const TWholeRunWords words = WholeRunWords(
            {done, runShown->ListedEntries(), runShown->BytesDone(), runShown->ListedBytes()},
            elapsedMs);
        lblCmpMD5->setText(QStringLiteral("Comparing... ") + GetFileTxt(done) +
                           QStringLiteral(" completed") +
                           QString::fromStdString(WholeRunText(words)));
        ShowRunBarWords(*pbCmpMD5, words);
    };
    StartRunBar(*pbCmpMD5);
    TRunRepaint repaint({lvMD5Contents, lblCmpMD5, pbCmpMD5});
    TDisplayPacer& display = task.PaceDisplay([&] {
        if (runShown)
            showStatus();
        verifyList_->Publish();
        repaint.Now();
    });
    // The files are hashed on worker threads; the rows come here in list order.
    const auto take = [&](const TListEntry& entry, const TEntryCheck& check) {
        const bool isHere = entry.kind != TListLineKind::Entry ||
                            check.outcome != TEntryOutcome::FileNotFound ||
                            check.systemError != ENOENT;
        notHere += isHere ? 0 : 1;
        filesHere += isHere && entry.kind == TListLineKind::Entry ? 1 : 0;
        display.Changed();
        if (!isHere && skipMissing)
            return;
        verifyList_->Add(entry.name, entry.nameTooLong, check.outcome, entry.algorithm, entry.line);
        ++entries;
        if (check.outcome != TEntryOutcome::Matched)
            ++failures;
    };
    const bool ended = task.Run(
        [&] {
            TListVerifyRun listRun(fileName);
            // Shown while it lives; a showing after its end keeps the last status.
            struct TShownWhileAlive {
                TListVerifyRun*& shown;
                ~TShownWhileAlive() { shown = nullptr; }
            } shownWhileAlive{runShown = &listRun};
            std::int64_t shownPosition = -1; // of the file waited on
            display.Changed();
            TEndsOnClose endsOnClose(*this);
            RunEngineTask(
                {[&](std::chrono::milliseconds wait) { return listRun.Step(take, wait, 1); },
                 [&] {
                     // The time left goes by the bytes hashed, also within one file.
                     const auto waited = listRun.WaitedFileProgress();
                     if (waited.second != shownPosition) {
                         shownPosition = waited.second;
                         display.Changed();
                     }
                     return waited;
                 }},
                TTaskPage::CompareFromMD5, stopRequest_);
        },
        [&] {
            if (closing_)
                return; // the program ends: nothing more shows
            // The rows verified so far stay; the entries being hashed get none.
            verifyList_->Publish();
            lblCmpMD5->setText(QStringLiteral("Stopped: ") + countText());
        });
    if (!ended)
        return;
    verifyList_->Publish();
    lblCmpMD5->setText(countText());
    // Files that are not here read as such at first look, and one click checks the others.
    if (!skipMissing && notHere > 0 && filesHere > 0) {
        lblNotHere->setText(ListedFilesNotHere(notHere) + QStringLiteral(": check only the ") +
                            (filesHere == 1 ? QStringLiteral("1 file here")
                                            : QStringLiteral("%1 files here").arg(filesHere)));
        lblNotHere->show();
    }
    task.Leave();
}

QString TfrmMainForm::ListedFilesNotHere(int count) const {
    return count == 1 ? QStringLiteral("1 listed file is not here")
                      : QStringLiteral("%1 listed files are not here").arg(count);
}
