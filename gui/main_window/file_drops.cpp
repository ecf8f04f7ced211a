#include "gui/main_window/file_drops.h"

#include "checksum_list/checksum_list_name.h"
#include "gui/shell/error_report.h"
#include "gui/shell/local_file_url.h"
#include "platform/file_exists.h"
#include "platform/path_names.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// Every dragged item as a local file that exists, byte for byte, or nothing when any item
// is something else (a web address, a file that is gone): the dialogs pick existing files
// only. Where many items are taken (the third tab), folders too, and any other local
// item, which the creation skips or reports as unread while it lists the good ones.
std::optional<TDroppedFiles> ExistingLocalItems(const QMimeData* data, bool manyItems) {
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    TDroppedFiles items;
    for (const QUrl& url : data->urls()) {
        const std::optional<std::string> path = LocalFileBytes(url);
        if (path && manyItems && FolderExists(*path))
            items.push_back(WithoutTrailingSlashes(*path)); // named by its last part
        else if (path && (manyItems || RegularFileExists(*path)))
            items.push_back(*path);
        else
            return std::nullopt;
    }
    if (items.empty())
        return std::nullopt;
    return items;
}

// The dropped files stay where they are: the drop copies or links, never moves, so the
// file manager does not delete what it dragged.
std::optional<Qt::DropAction> HarmlessAction(const QDropEvent& event) {
    if (event.possibleActions() & Qt::CopyAction)
        return Qt::CopyAction;
    if (event.possibleActions() & Qt::LinkAction)
        return Qt::LinkAction;
    return std::nullopt;
}

} // namespace

TFileDrops::TFileDrops(QObject* parent, const TDropPlaces& places, TDropReceiver& receiver)
    : QObject(parent), places_(places), receiver_(receiver) {
    Watch(places.firstBox);
    Watch(places.secondBox);
    WatchWithChildren(places.verifyPage);
    WatchWithChildren(places.createPage);
}

void TFileDrops::Watch(QWidget* widget) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

// A drop anywhere on the page counts, also on its list or text box (or their viewports).
void TFileDrops::WatchWithChildren(QWidget* page) {
    Watch(page);
    for (QWidget* child : page->findChildren<QWidget*>())
        Watch(child);
}

TFileDrops::TTarget TFileDrops::TargetOf(const QObject* watched) const {
    if (watched == places_.firstBox)
        return TTarget::FileBox;
    if (watched == places_.secondBox)
        return TTarget::SourceBox;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr)
        return TTarget::None;
    if (widget == places_.verifyPage || places_.verifyPage->isAncestorOf(widget))
        return TTarget::VerifyTab;
    if (widget == places_.createPage || places_.createPage->isAncestorOf(widget))
        return TTarget::CreateTab;
    return TTarget::None;
}

std::optional<TDroppedFiles> TFileDrops::FilesFor(TTarget target, const QDropEvent& event) const {
    if (!HarmlessAction(event))
        return std::nullopt;
    std::optional<TDroppedFiles> files =
        ExistingLocalItems(event.mimeData(), target == TTarget::CreateTab);
    if (!files)
        return std::nullopt;
    switch (target) {
    case TTarget::FileBox:
    case TTarget::SourceBox:
        if (files->size() != 1)
            return std::nullopt;
        break;
    case TTarget::VerifyTab:
        if (files->size() != 1 || !IsChecksumListName(files->front()))
            return std::nullopt;
        break;
    case TTarget::CreateTab:
        break;
    case TTarget::None:
        return std::nullopt;
    }
    return files;
}

bool TFileDrops::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    // Dragged text (not files) keeps the box's own handling: it can be dropped into the
    // editable second box as typed text.
    if (drop->mimeData() == nullptr || !drop->mimeData()->hasUrls())
        return false;
    const TTarget target = TargetOf(watched);
    const std::optional<TDroppedFiles> files = FilesFor(target, *drop);
    if (!files) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(*HarmlessAction(*drop));
    drop->accept();
    if (type == QEvent::Drop) {
        // The task runs after the drop has been answered, so the file manager is not
        // kept waiting for it.
        QTimer::singleShot(0, this, [this, target, files = *files] { Take(target, files); });
    }
    return true;
}

void TFileDrops::Take(TTarget target, const TDroppedFiles& files) {
    // While a task runs the tab control is disabled and the window system offers its
    // pages no drops; a task that started after this drop was taken wins over it.
    if (!receiver_.TakesDrops())
        return;
    RunHandler([&] {
        switch (target) {
        case TTarget::FileBox:
            receiver_.PickFile(TDropReceiver::TBox::First, files.front());
            break;
        case TTarget::SourceBox:
            receiver_.PickFile(TDropReceiver::TBox::Second, files.front());
            break;
        case TTarget::VerifyTab:
            receiver_.VerifyList(files.front());
            break;
        case TTarget::CreateTab:
            receiver_.CreateFromNames(files);
            break;
        case TTarget::None:
            break;
        }
    });
}
