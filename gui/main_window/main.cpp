#include "gui/main_window/main.h"

#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/Chk4Updt.h"
#include "gui/main_window/file_drops.h"
#include "gui/main_window/main_task_window.h"
#include "gui/shell/app_cursor.h"
#include "gui/shell/error_report.h"
#include "gui/shell/interactions.h"
#include "gui/shell/program_end.h"
#include "gui/shell/readable_colours.h"
#include "gui/widgets/anchors.h"
#include "gui/widgets/image_list.h"
#include "gui/widgets/link_label.h"
#include "platform/errors.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

TfrmMainForm* frmMainForm = nullptr;

// Ui::TfrmMainForm() value-initialises the control pointers to nullptr until setupUi.
TfrmMainForm::TfrmMainForm(QWidget* parent)
    : QWidget(parent), Ui::TfrmMainForm(), openDialog_(std::make_unique<TOpenDialog>()),
      saveDialog_(std::make_unique<TSaveDialog>()), imageList_(std::make_unique<TImageList>()) {
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    OpenDialog1 = openDialog_.get();
    OpenDialog1->Title = QStringLiteral("Select file to query");
    SaveDialog1 = saveDialog_.get();
    SaveDialog1->Title = QStringLiteral("Save to MD5 file");
    SaveDialog1->DefaultExt = QStringLiteral("md5");
    SaveDialog1->Filter = QStringLiteral("MD5 Files (*.md5)|*.md5");
    ImageList1 = imageList_.get();
    taskWindow_ = std::make_unique<TMainTaskWindow>(
        TTaskControls{this, PageControl1, pbCmpSgle, pbCmpMD5, pbCreateMD5});

    PageControl1->tabBar()->setCursor(Qt::PointingHandCursor);
    setWindowIcon(QIcon(QStringLiteral(":/images/MKSUMW.png")));
    ConnectHandlers();
    SetUpTabs();
    // Enter presses the focused button, as Space does; outside a dialog Qt's buttons
    // leave Enter alone unless told otherwise.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(true);
    KeepColoursReadable(this);
    // About and Updates take the focus with Tab, after the last control of the tabs.
    lblAbout->setFocusPolicy(Qt::StrongFocus);
    lblChk4Updt->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(cmdSaveMD5, lblAbout);
    setTabOrder(lblAbout, lblChk4Updt);
    // A screen reader names each page by its tab, and the tab control by what it holds.
    PageControl1->setAccessibleName(QStringLiteral("Tasks"));
    for (int page = 0; page < PageControl1->count(); ++page)
        PageControl1->widget(page)->setAccessibleName(PageControl1->tabText(page));
    new TFileDrops(this, {txtFileNm, txtSource, tsCmpMD5, tsCreateMD5},
                   *this); // owned by the window
    FormCreate();
}

TfrmMainForm::~TfrmMainForm() {
    if (frmMainForm == this)
        frmMainForm = nullptr;
}

void TfrmMainForm::SetStart(TWindowStart start) {
    start_ = std::move(start);
}

bool TfrmMainForm::TakesDrops() const {
    return PageControl1->isEnabled();
}

void TfrmMainForm::PickFile(TBox box, const std::string& file) {
    OpenDialog1->Accept({file});
    ShowPickedFile(box == TBox::First ? txtFileNm : txtSource, file);
}

void TfrmMainForm::VerifyList(const std::string& list) {
    OpenDialog1->Accept({list});
    CompareFromMD5File(list);
}

void TfrmMainForm::CreateFromNames(const std::vector<std::string>& names) {
    OpenDialog1->Accept(names);
    CreateFromFiles(names, true);
}

void TfrmMainForm::ConnectHandlers() {
    connect(cmdClose, &QPushButton::clicked, this, Handler(this, &TfrmMainForm::cmdCloseClick));
    connect(lblAbout, &TLinkLabel::clicked, this, Handler(this, &TfrmMainForm::lblAboutClick));
    connect(lblChk4Updt, &TLinkLabel::clicked, this,
            Handler(this, &TfrmMainForm::lblChk4UpdtClick));
}

void TfrmMainForm::SetUpTabs() {
    SetUpCompareTab();
    SetUpVerifyTab();
    SetUpCreateTab();
    SetUpSignatureLines();
}

void TfrmMainForm::FormCreate() {
    setWindowTitle(QCoreApplication::applicationName());
    ApplyAnchors(this);
    setMinimumSize(size());
}

// The window is placed in the centre of the screen the first time it shows.
void TfrmMainForm::CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

bool TfrmMainForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && !activatedOnce_) {
        activatedOnce_ = true;
        const bool handled = QWidget::event(event);
        RunHandler([this] { FormActivate(); });
        return handled;
    }
    if (event->type() == QEvent::Show && !shownOnce_ && start_.task != TWindowStart::TTask::None) {
        shownOnce_ = true;
        // Without a window manager (a bare virtual display) no activation ever comes, and a
        // list named on the command line would never be verified.
        QTimer::singleShot(activationGrace_, this, [this] {
            if (activatedOnce_)
                return;
            activatedOnce_ = true;
            RunHandler([this] { FormActivate(); });
        });
    }
    return QWidget::event(event);
}

// A file to check and the items to list are taken as if dropped on their tab.
void TfrmMainForm::FormActivate() {
    switch (start_.task) {
    case TWindowStart::TTask::None:
        return;
    case TWindowStart::TTask::VerifyList:
        PageControl1->setCurrentWidget(tsCmpMD5);
        CompareFromMD5File(start_.paths.front());
        return;
    case TWindowStart::TTask::CompareFile:
        // A drop refuses what is not a regular file; here someone asked for it by name.
        if (!TakeAsDropped(*this, TDropTarget::FileBox, start_.paths))
            throw EFOpenError(start_.paths.front());
        return;
    case TWindowStart::TTask::CreateList:
        PageControl1->setCurrentWidget(tsCreateMD5);
        TakeAsDropped(*this, TDropTarget::CreateTab, start_.paths);
        return;
    }
}

void TfrmMainForm::closeEvent(QCloseEvent* event) {
    // The window stays on screen: a task that is running finishes first, then the
    // main event loop ends and the program destroys its windows. A task that hashes on
    // worker threads instead stops at once, as with Esc, and the window goes with it.
    event->ignore();
    if (endsOnClose_) {
        closing_ = true;
        stopRequest_.Request();
        hide();
    }
    RunHandler([this] { FormClose(); });
}

// Esc asks the running task to stop; while none runs it is left to the window as before.
void TfrmMainForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && stopRequest_.Request())
        return;
    QWidget::keyPressEvent(event);
}

// A task that is running finishes first, with every window it opens.
void TfrmMainForm::FormClose() {
    RequestProgramEnd();
}

void TfrmMainForm::cmdCloseClick() {
    close();
}

namespace {

// Centres a secondary window over the main window; a negative place becomes 0.
void CentreOver(QWidget* window, const QWidget* owner) {
    const QRect ownerFrame = owner->frameGeometry();
    const QSize windowSize = window->frameGeometry().size();
    const int left = ownerFrame.left() + (ownerFrame.width() - windowSize.width()) / 2;
    const int top = ownerFrame.top() + (ownerFrame.height() - windowSize.height()) / 2;
    window->move(std::max(left, 0), std::max(top, 0));
}

// A modal window shows the default pointer, also when it opens during a task; the
// pointer in force when it opened comes back when it closes.
void ShowModalWithDefaultPointer(QDialog* window) {
    const TAppCursor before = AppCursor();
    SetAppCursor(TAppCursor::Default);
    Interactions::showModal(window);
    SetAppCursor(before);
}

} // namespace

void TfrmMainForm::lblAboutClick() {
    CentreOver(frmAbout, this);
    ShowModalWithDefaultPointer(frmAbout);
}

void TfrmMainForm::lblChk4UpdtClick() {
    CentreOver(frmChk4Updt, this);
    ShowModalWithDefaultPointer(frmChk4Updt);
    SetAppCursor(TAppCursor::Default);
}

QString TfrmMainForm::GetFileTxt(int count) const {
    return QString::number(count) +
           (count == 1 ? QStringLiteral(" file") : QStringLiteral(" files"));
}
