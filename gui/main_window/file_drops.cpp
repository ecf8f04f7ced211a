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

// Every dragged item as a local path byte for byte, or nothing when any item is something
// else (a web address).
std::optional<TDroppedFiles> LocalItems(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls())
        return std::nullopt;
    TDroppedFiles items;
    for (const QUrl& url : data->urls()) {
        std::optional<std::string> path = LocalFileBytes(url);
        if (!path)
            return std::nullopt;
        items.push_back(std::move(*path));
    }
    return items;
}

// The items as target takes them, or nothing when it refuses them. The dialogs pick
// existing files only. Where many items are taken (the third tab), folders too, named by
// their last part, and any other local item, which the creation skips or reports as unread
// while it lists the good ones.
std::optional<TDroppedFiles> ItemsFor(TDropTarget target, const TDroppedFiles& paths) {
    const bool manyItems = target == TDropTarget::CreateTab;
    TDroppedFiles items;
    for (const std::string& path : paths) {
        if (manyItems && FolderExists(path))
            items.push_back(WithoutTrailingSlashes(path));
        else if (manyItems || RegularFileExists(path))
            items.push_back(path);
        else
            return std::nullopt;
    }
    switch (target) {
    case TDropTarget::FileBox:
    case TDropTarget::SourceBox:
        if (items.size() != 1)
            return std::nullopt;
        break;
    case TDropTarget::VerifyTab:
        if (items.size() != 1 || !IsChecksumListName(items.front()))
            return std::nullopt;
        break;
    case TDropTarget::CreateTab:
        if (items.empty())
            return std::nullopt;
        break;
    case TDropTarget::None:
        return std::nullopt;
    }
    return items;
}

// Hands items that target takes to the receiver, unless a task runs: the tab control is
// disabled then, and a task that started after a drop was taken wins over it.
bool TakeItems(TDropReceiver& receiver, TDropTarget target, const TDroppedFiles& items) {
    if (!receiver.TakesDrops())
        return false;
    RunHandler([&] {
        switch (target) {
        case TDropTarget::FileBox:
            receiver.PickFile(TDropReceiver::TBox::First, items.front());
            break;
        case TDropTarget::SourceBox:
            receiver.PickFile(TDropReceiver::TBox::Second, items.front());
            break;
        case TDropTarget::VerifyTab:
            receiver.VerifyList(items.front());
            break;
        case TDropTarget::CreateTab:
            receiver.CreateFromNames(items);
            break;
        case TDropTarget::None:
            break;
        }
    });
    return true;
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

bool TakeAsDropped(TDropReceiver& receiver, TDropTarget target, const TDroppedFiles& items) {
    const std::optional<TDroppedFiles> taken = ItemsFor(target, items);
    return taken && TakeItems(receiver, target, *taken);
}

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

TDropTarget TFileDrops::TargetOf(const QObject* watched) const {
    if (watched == places_.firstBox)
        return TDropTarget::FileBox;
    if (watched == places_.secondBox)
        return TDropTarget::SourceBox;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr)
        return TDropTarget::None;
    if (widget == places_.verifyPage || places_.verifyPage->isAncestorOf(widget))
        return TDropTarget::VerifyTab;
    if (widget == places_.createPage || places_.createPage->isAncestorOf(widget))
        return TDropTarget::CreateTab;
    return TDropTarget::None;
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
    const TDropTarget target = TargetOf(watched);
    const std::optional<TDroppedFiles> dragged = LocalItems(drop->mimeData());
    const std::optional<TDroppedFiles> files =
        HarmlessAction(*drop) && dragged ? ItemsFor(target, *dragged) : std::nullopt;
    if (!files) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(*HarmlessAction(*drop));
    drop->accept();
    if (type == QEvent::Drop) {
        // The task runs after the drop has been answered, so the file manager is not
        // kept waiting for it.
        QTimer::singleShot(0, this,
                           [this, target, files = *files] { TakeItems(receiver_, target, files); });
    }
    return true;
}
