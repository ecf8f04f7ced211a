/*
 * A filter on the application object sees the show event of each modal dialog wherever the program
 * creates it; each such dialog takes the front action off the queue until none is left, and the
 * destructor reports what remains.
 */
#include "modal_answers.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

TModalAnswers::TModalAnswers(std::deque<TAction> actions) : actions_(std::move(actions)) {
    qApp->installEventFilter(this);
}

TModalAnswers::~TModalAnswers() {
    qApp->removeEventFilter(this);
    if (!actions_.empty())
        ADD_FAILURE() << actions_.size() << " modal dialog(s) expected did not come up";
}

bool TModalAnswers::eventFilter(QObject* watched, QEvent* event) {
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (event->type() != QEvent::Show || dialog == nullptr || !dialog->isModal() ||
        actions_.empty())
        return false;
    // Shown from exec(), before its event loop runs: the action waits for that loop.
    QTimer::singleShot(0, dialog,
                       [dialog = QPointer<QDialog>(dialog), action = std::move(actions_.front())] {
                           action(dialog);
                           // The action may have closed the dialog or even deleted it, in which
                           // case the QPointer is null.
                           if (dialog != nullptr && dialog->isVisible())
                               dialog->reject();
                       });
    // Taken off before the action runs, so a second dialog that the action opens gets the next
    // one.
    actions_.pop_front();
    return false;
}
