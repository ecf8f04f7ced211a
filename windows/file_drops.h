#pragma once
// Files dragged from the file manager and dropped on the main window's tabs, taken as
// if picked in the tab's file dialog: a box of the first tab is filled as its "..."
// button would fill it, an MD5 list dropped on the second tab is verified, and files
// and folders dropped on the third tab are listed in the order dropped, a folder as
// every file beneath it. Drops are refused while a task runs (the tab control is
// disabled then).

#include <QObject>

#include <optional>
#include <string>
#include <vector>

class QDragMoveEvent;
class QDropEvent;
class TfrmMainForm;

// Dropped files (and folders) as full paths byte for byte, in the order dropped.
using TDroppedFiles = std::vector<std::string>;

class TFileDrops : public QObject {
    Q_OBJECT
public:
    // Watches the drop targets of the form's tabs; lives as long as the form.
    explicit TFileDrops(TfrmMainForm* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TTarget { None, FileBox, SourceBox, VerifyTab, CreateTab };

    void Watch(QWidget* widget);
    void WatchWithChildren(QWidget* page);
    TTarget TargetOf(const QObject* watched) const;
    // The dropped files (on the third tab also folders) if this target takes them now,
    // otherwise nothing.
    std::optional<TDroppedFiles> FilesFor(TTarget target, const QDropEvent& event) const;
    void Take(TTarget target, const TDroppedFiles& files);

    TfrmMainForm* form_;
};
