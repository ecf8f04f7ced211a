/*
 * Records where each child with an "anchors" property stands when ApplyAnchors runs, and on a
 * resize of its parent works out its place afresh from that record and the growth since. One
 * keeper serves each such parent: it is the parent's event filter and also its QObject child,
 * which is how ReserveBottom finds it later and why it is deleted with the parent. Since places
 * come from the record and not from the last geometry, repeated resizes add up no error.
 */
#include "gui/widgets/anchors.h"

#include <QEvent>
#include <QHash>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QStackedWidget>
#include <QWidget>

#include <vector>

namespace {

struct TAnchoredChild {
    QWidget* widget;
    QRect designPlace;
    bool left, top, right, bottom;
};

// Watches one parent and places its anchored children on every resize.
class TAnchorKeeper : public QObject {
public:
    // The children move and stretch by as much as sizeSource has grown since now.
    TAnchorKeeper(QWidget* parent, QWidget* sizeSource)
        : QObject(parent), sizeSource_(sizeSource), designSize_(sizeSource->size()) {
        parent->installEventFilter(this);
    }
    void Add(const TAnchoredChild& child) { children_.push_back(child); }
    void Reserve(int pixels) {
        reserved_ = pixels;
        Place(sizeSource_->size());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The resize of the parent is the trigger, but the size measured is that of sizeSource_,
        // which may be another widget.
        if (event->type() == QEvent::Resize && watched == parent())
            Place(sizeSource_->size());
        // False lets the parent handle its resize event as well.
        return false;
    }

private:
    // Works on one axis. With start 10, length 100 and growth 50, both edges give 10 and 150, the
    // far edge alone gives 60 and 100, and the near edge alone or no edge leaves 10 and 100.
    static void Span(bool nearEdge, bool farEdge, int designStart, int designLength, int growth,
                     int& start, int& length) {
        start = designStart;
        length = designLength;
        if (nearEdge && farEdge)
            length += growth;
        else if (farEdge)
            start += growth;
    }

    void Place(QSize size) {
        const int dx = size.width() - designSize_.width();
        // Reserved pixels count as lost height: a parent grown from 300 to 320 with 20 reserved
        // gives dy 0.
        const int dy = size.height() - reserved_ - designSize_.height();
        for (const TAnchoredChild& c : children_) {
            int x, y, w, h;
            Span(c.left, c.right, c.designPlace.x(), c.designPlace.width(), dx, x, w);
            Span(c.top, c.bottom, c.designPlace.y(), c.designPlace.height(), dy, y, h);
            c.widget->setGeometry(x, y, w, h);
        }
    }

    QWidget* sizeSource_;
    QSize designSize_;
    std::vector<TAnchoredChild> children_;
    int reserved_ = 0;
};

} // namespace

void ApplyAnchors(QWidget* window) {
    QHash<QWidget*, TAnchorKeeper*> keepers;
    for (QWidget* child : window->findChildren<QWidget*>()) {
        const QVariant anchors = child->property("anchors");
        if (!anchors.isValid() || child->parentWidget() == nullptr)
            continue;
        const QStringList edges = anchors.toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
        QWidget* parent = child->parentWidget();
        // A reference into the hash, so the keeper made below is stored for the parent's next
        // child.
        TAnchorKeeper*& keeper = keepers[parent];
        if (keeper == nullptr) {
            // A tab page gets its size from its tab control only when it is first shown,
            // so it follows the growth of the tab control.
            QWidget* sizeSource = parent;
            if (qobject_cast<QStackedWidget*>(parent->parentWidget()) != nullptr)
                sizeSource = parent->parentWidget()->parentWidget();
            keeper = new TAnchorKeeper(parent, sizeSource);
        }
        keeper->Add({child, child->geometry(), edges.contains(QStringLiteral("left")),
                     edges.contains(QStringLiteral("top")), edges.contains(QStringLiteral("right")),
                     edges.contains(QStringLiteral("bottom"))});
    }
}

// A parent without anchored children has no keeper, and the call then changes nothing.
void ReserveBottom(QWidget* parent, int pixels) {
    for (QObject* child : parent->children())
        if (auto* keeper = dynamic_cast<TAnchorKeeper*>(child))
            keeper->Reserve(pixels);
}
