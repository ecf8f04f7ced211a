#pragma once
// The main window: the frame (tabs, links, Close) and the handlers of the three tabs.
// main.cpp holds the frame; main_compare.cpp, main_verify.cpp and main_create.cpp
// hold the handlers of the first, second and third tab.

#include "checksum_list/sum_beside_file.h"
#include "digest/checksum_algorithm.h"
#include "gui/main_window/file_drops.h"
#include "gui/main_window/picked_file_names.h"
#include "gui/main_window/window_start.h"
#include "gui/shell/file_dialogs.h"
#include "gui/shell/short_clipboard_text.h"
#include "gui/shell/worker_result.h"
#include "tasks/display_pacer.h"
#include "tasks/stop_request.h"
#include "ui_main.h"

#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TImageList;
class TMainTaskWindow;
class TSignatureLine;
class TVerifyListModel;

// Why another sum found beside the first file is not the one offered: the whole note, for
// the tooltip and screen readers, and the line shown beside the link, fitted to its width.
struct TSumOfferNote {
    QString whole;
    QString shown;
};

// The sums beside the first file, and whether the list of the offered one is signed.
struct TSumsBeside {
    TSumBesideFile sums;
    bool listSigned = false;
};

// The controls are those of the layout, named as there (Ui::TfrmMainForm).
class TfrmMainForm : public QWidget, public Ui::TfrmMainForm, private TDropReceiver {
    Q_OBJECT
public:
    explicit TfrmMainForm(QWidget* parent = nullptr);
    ~TfrmMainForm() override;

    // What the window does once it first shows, as the command line asks.
    void SetStart(TWindowStart start);
    // How long after the window is first shown the command-line step waits for the
    // window's first activation before it runs all the same: a display without a window
    // manager never activates it.
    void SetActivationGrace(std::chrono::milliseconds grace) { activationGrace_ = grace; }

    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TImageList* ImageList1 = nullptr;

    void cmdBrowseSingleClick();
    void cmdCloseClick();
    void FormClose();
    void lblAboutClick();
    void cmdCompareClick();
    void cmdBrowseSourceClick();
    void txtFileNmChange();
    void cmdBrowseMultiClick();
    void cmdSaveMD5Click();
    // The creation run over files and folders given as full paths, byte for byte as the
    // file system names them; a folder adds every regular file beneath it, named from
    // the folder that holds it. cmdBrowseMultiClick runs it over the files picked. A
    // dropped item or a file beneath a folder that cannot be read ends no run: the others
    // are listed, and one error report at the end names those not read.
    void CreateFromFiles(const std::vector<std::string>& items, bool dropped = false);
    void cmdBrowseMD5Click();
    void FormCreate();
    void lblChk4UpdtClick();
    void Browse(QLineEdit* edit);
    // Fills a box of the first tab with a file picked or dropped for it, given as a full
    // path byte for byte, as Browse fills it.
    void ShowPickedFile(QLineEdit* edit, const std::string& file);
    // The link under the second box: puts the sum it offers into the second box.
    void lblUseSumClick();
    void CompareFromMD5File(const std::string& fileName);
    // The link after a run with listed files that are not here: skips them from now on and
    // verifies the list again.
    void lblNotHereClick();
    QString GetFileTxt(int count) const;
    void FormActivate();

    // Places the window in the centre of the screen; called before it is first shown.
    void CentreOnScreen();

signals:
    // The search beside the first file has ended and its offer, if any, shows (a sum on
    // an X11 clipboard follows once fetched).
    void sumBesideFirstFileShown();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Drops on the tabs (file_drops.h), taken as if picked in the tab's file dialog.
    bool TakesDrops() const override;
    void PickFile(TBox box, const std::string& file) override;
    void VerifyList(const std::string& list) override;
    void CreateFromNames(const std::vector<std::string>& names) override;

    void ConnectHandlers();
    void SetUpTabs();
    // Each tab's own connections and settings, in the tab's source file.
    void SetUpCompareTab();
    void SetUpVerifyTab();
    void SetUpCreateTab();
    void SetUpSignatureLines();

    std::unique_ptr<TOpenDialog> openDialog_;
    std::unique_ptr<TSaveDialog> saveDialog_;
    std::unique_ptr<TImageList> imageList_;
    std::unique_ptr<TMainTaskWindow> taskWindow_; // how the tasks reach this window
    TWindowStart start_;
    bool activatedOnce_ = false;
    bool shownOnce_ = false;
    std::chrono::milliseconds activationGrace_{1000};
    // Set by Esc while a task runs; each task looks at it between files and chunks.
    TStopRequest stopRequest_;
    // While a task that hashes on worker threads runs, Close stops it and ends the program
    // at once; closing_ tells the task that it stopped for that.
    class TEndsOnClose {
    public:
        explicit TEndsOnClose(TfrmMainForm& form) : form_(form) {
            form_.endsOnClose_ = true;
            form_.closing_ = false;
        }
        ~TEndsOnClose() { form_.endsOnClose_ = false; }
        TEndsOnClose(const TEndsOnClose&) = delete;
        TEndsOnClose& operator=(const TEndsOnClose&) = delete;

    private:
        TfrmMainForm& form_;
    };
    bool endsOnClose_ = false;
    bool closing_ = false;

    // First tab: the bytes of the names picked for its two boxes.
    TPickedFileNames pickedNames_;

    // First tab: a sum the user may take into the second box with one click on lblUseSum
    // (main_sum_offer.cpp). Its algorithm decides the comparison for as long as the box
    // holds exactly its digits, which matters for BLAKE2b, whose 128 digits are SHA-512
    // when typed.
    struct TBoxSum {
        QString digits;
        TChecksumAlgorithm algorithm;
        std::string listPath; // the list that gives it, whose signature a comparison checks
    };
    // After a first file was picked: a sum listed beside it, else one the second box
    // holds, else one on the clipboard. The lists beside it are read on a worker thread;
    // ShowSumBesideFirstFile takes what they give.
    void OfferSumForFirstFile();
    void ShowSumBesideFirstFile(const std::string& file, const TSumsBeside& beside);
    TWorkerResult<TSumsBeside> besideSearch_;
    // After the second box changed: a sum it holds, or that the list it names gives.
    void OfferSumInSecondBox();
    // note: why another sum found is not the one offered; shown beside the link.
    void OfferSum(std::optional<TBoxSum> sum, const QString& link, const TSumOfferNote& note = {});
    // A sum on the clipboard; also when it changes while the first file has none beside
    // it and the second box is empty.
    void OfferClipboardSum();
    // The clipboard's text as read for the last OfferClipboardSum; dropped when either
    // box changes.
    TWorkerResult<TClipboardText> clipboardRead_;
    bool nothingBesideFirstFile_ = false;
    std::optional<TBoxSum> offeredSum_;
    std::optional<TBoxSum> takenSum_;
    // The sum of the first file as the last comparison computed it, for "Copy sum".
    QString computedSum_;
    void ShowComputedSums(const QString& sums);

    // The signatures of the first tab's comparison and of the verified list, each on a line
    // under the tab's result, checked beside the hashing. A signature that tells against the
    // file keeps "the same" from showing as a success.
    TSignatureLine* compareSignature_ = nullptr;
    TSignatureLine* verifySignature_ = nullptr;
    struct TShownVerdict {
        QString text;
        bool same;
    };
    std::optional<TShownVerdict> shownVerdict_;
    void ShowCompareVerdict();
    // "Use key file...": a key the user picks for that line's check alone.
    void UseKeyFile(TSignatureLine* line);
    TOpenDialog keyDialog_;
    // The window grows by as much as the signature lines need.
    void FitSignatureLines();
    int grownBy_ = 0;

    // Verification tab: the rows of lvMD5Contents (owned by the window).
    TVerifyListModel* verifyList_ = nullptr;
    // The list verified last, from the root, for lblNotHereClick.
    std::string lastVerifiedList_;
    // "4 listed files are not here".
    QString ListedFilesNotHere(int count) const;

    // Create tab: the bytes of each line of mmoMD5List, which is what a save writes.
    // The memo shows the names decoded; these keep names that are not valid UTF-8.
    std::vector<std::string> listLines_;
    // The algorithm of the lines in listLines_, which the save dialog offers.
    TChecksumAlgorithm listAlgorithm_ = TChecksumAlgorithm::MD5;
    // The items the last run skipped, which and why, or nothing.
    void ShowSkipped(const QString& report);
    // The algorithm whose list the save dialog's name was last offered for.
    TChecksumAlgorithm offeredAlgorithm_ = TChecksumAlgorithm::MD5;
};

// The program-wide main window.
extern TfrmMainForm* frmMainForm;
