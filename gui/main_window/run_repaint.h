#pragma once
// A run's display repainted as it shows: the whole window the first time, for the busy
// look (the disabled tabs, the bar, the wait pointer); afterwards only the widgets the run
// changes, which costs a fraction of the whole.

#include <QWidget>

#include <initializer_list>
#include <vector>

class TRunRepaint {
public:
    explicit TRunRepaint(std::initializer_list<QWidget*> changing) : changing_(changing) {}

    void Now();

private:
    std::vector<QWidget*> changing_;
    bool first_ = true;
};
