// Third tab: hash picked files and save their lines as an MD5 file, or as a list of
// another algorithm's sums.
#include "gui/main_window/main.h"

#include "checksum_list/checksum_list_name.h"
#include "checksum_list/list_writer.h"
#include "checksum_list/written_entry_line.h"
#include "engine/list_creation_run.h"
#include "gui/main_window/engine_task_feed.h"
#include "gui/main_window/run_bar_words.h"
#include "gui/main_window/run_repaint.h"
#include "gui/shell/app_cursor.h"
#include "gui/shell/error_report.h"
#include "gui/shell/fonts.h"
#include "gui/text/file_name_bytes.h"
#include "gui/text/visible_text.h"
#include "tasks/UpdateProgress.h"
#include "tasks/progress_steps.h"
#include "tasks/tab_task.h"
#include "tasks/whole_run_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace {

// A file or folder a run left out, and why.
struct TLeftOut {
    std::string path;
    std::string why;
};

// heading, then the first kLeftOutNamed of the items left out, each with why, then how many
// more of count there were. A long path keeps its start and its end.
constexpr std::size_t kLeftOutNamed = 20;
constexpr qsizetype kLongestNamedPath = 200;
QString LeftOutReport(QString report, const std::vector<TLeftOut>& items, std::size_t count) {
    for (std::size_t k = 0; k < items.size() && k < kLeftOutNamed; ++k) {
        QString path = VisibleText(DecodedFileName(items[k].path));
        if (path.size() > kLongestNamedPath) {
            qsizetype headEnd = kLongestNamedPath / 2;
            qsizetype tailStart = path.size() - kLongestNamedPath / 2;
            if (path[headEnd].isLowSurrogate())
                --headEnd;
            if (path[tailStart].isLowSurrogate())
                ++tailStart;
            path = path.left(headEnd) + QChar(0x2026) + path.mid(tailStart);
        }
        report +=
            QLatin1Char('\n') + path + QStringLiteral(": ") + QString::fromStdString(items[k].why);
    }
    if (count > kLeftOutNamed)
        report += QStringLiteral("\n(and %1 more)").arg(count - kLeftOutNamed);
    return report;
}

// The files and folders a run could not read, each with the system's reason.
QString UnreadReport(const std::vector<TListCreationRun::TUnread>& unread) {
    std::vector<TLeftOut> items;
    for (std::size_t k = 0; k < unread.size() && k < kLeftOutNamed; ++k)
        items.push_back({unread[k].path, unread[k].reason});
    return LeftOutReport(QStringLiteral("%1 could not be read:")
                             .arg(unread.size() == 1
                                      ? QStringLiteral("1 file or folder")
                                      : QStringLiteral("%1 files or folders").arg(unread.size())),
                         items, unread.size());
}

// The items a run skipped: which and why.
QString SkippedReport(const std::vector<TPassedOver>& skipped, int count) {
    std::vector<TLeftOut> items;
    for (const TPassedOver& item : skipped)
        items.push_back({item.path, item.why});
    return LeftOutReport(QStringLiteral("Skipped, as links are not followed and only regular "
                                        "files are listed:"),
                         items, static_cast<std::size_t>(count));
}

// The algorithms a list can be made with, in the order offered: every one but CRC-32,
// whose SFV lists are only read.
std::vector<TChecksumAlgorithm> ListAlgorithms() {
    std::vector<TChecksumAlgorithm> algorithms;
    for (const TChecksumAlgorithm algorithm : kChecksumAlgorithms)
        if (algorithm != TChecksumAlgorithm::CRC32)
            algorithms.push_back(algorithm);
    return algorithms;
}

QString NameOf(TChecksumAlgorithm algorithm) {
    const std::string_view name = AlgorithmName(algorithm);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The extension of a list of the algorithm's sums, as its tool's users name them.
QString ListExtension(TChecksumAlgorithm algorithm) {
    if (algorithm == TChecksumAlgorithm::BLAKE2b512)
        return QStringLiteral("b2");
    if (algorithm == TChecksumAlgorithm::CRC32)
        return QStringLiteral("sfv");
    return NameOf(algorithm).remove(QLatin1Char('-')).toLower();
}

// The name chosen last, offered again: for a list of another algorithm than the one it
// was offered for, with this one's extension in place of that one's, so that a SHA-256
// list is not offered a name ending in ".md5".
QString NameOfferedAgain(const QString& chosen, TChecksumAlgorithm offeredFor,
                         TChecksumAlgorithm algorithm) {
    const QString offeredExtension = QLatin1Char('.') + ListExtension(offeredFor);
    if (algorithm == offeredFor || !chosen.endsWith(offeredExtension, Qt::CaseInsensitive))
        return chosen;
    return chosen.chopped(offeredExtension.size()) + QLatin1Char('.') + ListExtension(algorithm);
}

} // namespace

void TfrmMainForm::SetUpCreateTab() {
    mmoMD5List->setFont(MemoFont());
    mmoMD5List->setAccessibleName(QStringLiteral("MD5 lines"));
    pbCreateMD5->setAccessibleName(QStringLiteral("Progress"));
    for (const TChecksumAlgorithm algorithm : ListAlgorithms())
        cboAlgorithm->addItem(NameOf(algorithm));
    cboAlgorithm->setCurrentIndex(0); // MD5
    connect(cmdBrowseMulti, &QPushButton::clicked, this,
            Handler(this, &TfrmMainForm::cmdBrowseMultiClick));
    connect(cmdSaveMD5, &QPushButton::clicked, this, Handler(this, &TfrmMainForm::cmdSaveMD5Click));
}

// The status line tells which items were skipped in its tooltip, and to screen readers.
void TfrmMainForm::ShowSkipped(const QString& report) {
    lblCreateMD5->setToolTip(report);
    lblCreateMD5->setAccessibleDescription(report);
}

void TfrmMainForm::cmdBrowseMultiClick() {
    OpenDialog1->MultiSelect = true;
    OpenDialog1->Filter = QStringLiteral("All Files (*.*)|*.*");
    if (!OpenDialog1->Execute(this))
        return;
    CreateFromFiles(OpenDialog1->FileBytes);
}

void TfrmMainForm::CreateFromFiles(const std::vector<std::string>& items, bool dropped) {
    if (items.empty())
        return;
    TTabTask task(TTaskPage::CreateMD5, stopRequest_);
    mmoMD5List->clear();
    listLines_.clear();
    ShowSkipped({});

    // Lines and status reach the screen in batches; between them they wait here.
    // In UTF-8: most lines are shown as they are written, and go on as they are.
    std::string waitingLines;
    const TChecksumAlgorithm algorithm =
        ListAlgorithms()[static_cast<std::size_t>(std::max(0, cboAlgorithm->currentIndex()))];
    listAlgorithm_ = algorithm;
    // The files are hashed ahead on worker threads; the lines come here in order.
    TListCreationRun creation(items, chkIncPath->isChecked(), dropped, algorithm);
    bool running = true; // the whole run follows the count while the run goes
    const std::int64_t startMs = TaskClockMs();
    const auto countText = [&] {
        QString text = GetFileTxt(static_cast<int>(listLines_.size())) + QStringLiteral(" added");
        QStringList leftOut;
        if (creation.Skipped() > 0)
            leftOut << QStringLiteral("%1 skipped").arg(creation.Skipped());
        if (!creation.Unread().empty())
            leftOut << QStringLiteral("%1 could not be read").arg(creation.Unread().size());
        if (!leftOut.isEmpty())
            text += QStringLiteral(" (%1)").arg(leftOut.join(QStringLiteral(", ")));
        return text;
    };
    StartRunBar(*pbCreateMD5);
    TRunRepaint repaint({mmoMD5List, lblCreateMD5, pbCreateMD5});
    TDisplayPacer& display = task.PaceDisplay([&] {
        if (!waitingLines.empty())
            mmoMD5List->appendPlainText(QString::fromUtf8(waitingLines));
        waitingLines.clear();
        const std::int64_t elapsedMs = TaskClockMs() - startMs;
        if (elapsedMs >= kWholeRunAfterMs)
            creation.WantBytes(); // the time left shows from now on
        const TWholeRunWords words = running
                                         ? WholeRunWords({creation.FilesGiven(), creation.Files(),
                                                          creation.BytesDone(), creation.Bytes()},
                                                         elapsedMs)
                                         : TWholeRunWords{};
        lblCreateMD5->setText(countText() + QString::fromStdString(WholeRunText(words)));
        ShowRunBarWords(*pbCreateMD5, words);
        repaint.Now();
    });
    display.Changed();

    // The bar moves and events run at the progress steps of the file the run waits on, as
    // if it were hashed here.
    TProgressSteps steps(UpdateProgress, stopRequest_);
    const auto take = [&](const std::vector<std::uint8_t>& digest, std::string_view name,
                          std::int64_t size) {
        steps.Reached(creation.FilesGiven() - 1, size, size);
        stopRequest_.ThrowIfRequested(); // a file the user stopped before gets no line
        const std::string sum = BytesToHex(digest.data(), digest.size());
        listLines_.push_back(EntryLine(sum, name));
        if (!waitingLines.empty())
            waitingLines += '\n';
        if (PrintableAscii(name))
            waitingLines += listLines_.back(); // shown as written
        else
            waitingLines += (QString::fromLatin1(sum) + QStringLiteral(" *") +
                             VisibleText(DecodedFileName(name)))
                                .toUtf8()
                                .toStdString();
        display.Changed();
    };
    const bool ended = task.Run(
        [&] {
            TEndsOnClose endsOnClose(*this);
            std::int64_t shownPosition = -1; // of the file waited on
            try {
                // The steps run before each step of the run, where a window opened from
                // them lets the hashing go on behind it.
                TEngineTask engineTask{[&](std::chrono::milliseconds wait) {
                                           return stopRequest_.StopRequested() ||
                                                  creation.Step(take, wait, 1);
                                       },
                                       [&] {
                                           // The time left goes by the bytes hashed, also
                                           // within one file, once the whole run shows.
                                           const auto waited = creation.WaitedFileProgress();
                                           if (waited.second != shownPosition &&
                                               TaskClockMs() - startMs >= kWholeRunAfterMs) {
                                               shownPosition = waited.second;
                                               display.Changed();
                                           }
                                           return waited;
                                       }};
                engineTask.beforeStep = [&] {
                    const auto [size, position] = creation.WaitedFileProgress();
                    steps.Reached(creation.FilesGiven(), size, position);
                };
                RunEngineTask(engineTask, TTaskPage::CreateMD5, stopRequest_);
            } catch (...) {
                running = false; // however the run ends, the texts are those of always
                throw;
            }
            running = false;
            display.Changed(); // the counts of what was left out may have grown since
        },
        [&] {
            if (closing_)
                return; // the program ends: nothing more shows
            // As after a failure: the lines made so far stay, the Save button and the save
            // dialog's folder keep what they had before the run.
            creation.Stop();
            display.Flush();
            lblCreateMD5->setText(QStringLiteral("Stopped: ") + countText());
        });
    if (!ended)
        return;
    display.Flush();

    SaveDialog1->InitialDir = QFileInfo(DecodedFileName(items.front())).absolutePath();
    SaveDialog1->OfferedName = creation.FirstFolderName().empty()
                                   ? QString()
                                   : DecodedFileName(creation.FirstFolderName() + "." +
                                                     ListExtension(algorithm).toStdString());
    if (creation.Skipped() > 0)
        ShowSkipped(SkippedReport(creation.PassedOver(), creation.Skipped()));
    task.Leave([this] { cmdSaveMD5->setEnabled(!listLines_.empty()); });
    if (!creation.Unread().empty())
        ShowErrorReportLines(UnreadReport(creation.Unread()));
}

void TfrmMainForm::cmdSaveMD5Click() {
    // MD5 lists are saved as they always were; other sums offer their own extension.
    const QString extension = ListExtension(listAlgorithm_);
    SaveDialog1->DefaultExt = extension;
    // The names other sums' lists are given without an extension ("SHA256SUMS") are saved
    // as typed.
    SaveDialog1->NamesAsTyped.clear();
    if (listAlgorithm_ != TChecksumAlgorithm::MD5)
        for (const std::string& name : ListNamesWithoutExtension(listAlgorithm_))
            SaveDialog1->NamesAsTyped << QString::fromStdString(name);
    SaveDialog1->Filter =
        listAlgorithm_ == TChecksumAlgorithm::MD5
            ? QStringLiteral("MD5 Files (*.md5)|*.md5")
            : QStringLiteral("%1 Files (*.%2)|*.%2").arg(NameOf(listAlgorithm_), extension);
    SaveDialog1->FileName =
        NameOfferedAgain(SaveDialog1->FileName, offeredAlgorithm_, listAlgorithm_);
    offeredAlgorithm_ = listAlgorithm_;
    if (!SaveDialog1->Execute(this))
        return;
    TWaitPointer wait;
    WriteListFile(FileNameBytes(SaveDialog1->FileName), listLines_);
}
