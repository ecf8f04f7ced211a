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
class QWidget;

// Dropped files (and folders) as full paths byte for byte, in the order dropped.
using TDroppedFiles = std::vector<std::string>;

// What the main window does with a drop, each as if picked in the tab's file dialog.
class TDropReceiver {
public:
    enum class TBox { First, Second }; // the two boxes of the first tab

    // False while a task runs: a drop taken then does nothing.
    virtual bool TakesDrops() const = 0;
    // Fills a box of the first tab with one file.
    virtual void PickFile(TBox box, const std::string& file) = 0;
    // Verifies one checksum list on the second tab.
    virtual void VerifyList(const std::string& list) = 0;
    // Lists files and folders on the third tab, a folder as every file beneath it.
    virtual void CreateFromNames(const TDroppedFiles& names) = 0;

protected:
    ~TDropReceiver() = default;
};

// Where a drop lands: a box of the first tab, or the second or third page.
enum class TDropTarget { None, FileBox, SourceBox, VerifyTab, CreateTab };

// Takes local items given as full paths byte for byte as a drop on target takes them, as
// if picked in that place's dialog. False, and nothing done, when target would refuse them:
// for a box, one regular file; for the second tab, one checksum list; for the third, files
// and folders that exist or not (the creation reports those it cannot read). False too
// while a task runs.
bool TakeAsDropped(TDropReceiver& receiver, TDropTarget target, const TDroppedFiles& items);

// The controls that take drops: the two boxes of the first tab and the second and third
// pages (with everything on them).
struct TDropPlaces {
    QWidget* firstBox;
    QWidget* secondBox;
    QWidget* verifyPage;
    QWidget* createPage;
};

class TFileDrops : public QObject {
    Q_OBJECT
public:
    // Watches the places; lives as long as parent, which holds them.
    TFileDrops(QObject* parent, const TDropPlaces& places, TDropReceiver& receiver);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Watch(QWidget* widget);
    void WatchWithChildren(QWidget* page);
    TDropTarget TargetOf(const QObject* watched) const;

    TDropPlaces places_;
    TDropReceiver& receiver_;
};
