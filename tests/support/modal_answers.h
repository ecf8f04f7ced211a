#pragma once
// Answers the next modal dialogs the program shows: one action each, in the order they
// come up, run from within the dialog's own event loop once it is shown, however long the
// program takes to show it (a run on worker threads may take a while on a busy machine).
// A dialog its action leaves open is rejected. When the answers go out of scope with
// actions left, no such dialog came up, and the test fails.
#include <QObject>

#include <deque>
#include <functional>

class QDialog;

class TModalAnswers : public QObject {
public:
    using TAction = std::function<void(QDialog*)>;
    explicit TModalAnswers(std::deque<TAction> actions);
    ~TModalAnswers() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::deque<TAction> actions_;
};
