/*
 * Counts the event deliveries nested on the main thread and holds a requested exit back until the
 * outermost one is destroyed.
 */
#include "gui/shell/program_end.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// Main thread only: how many event deliveries are running, one inside the other.
int g_deliveryDepth = 0;
bool g_endRequested = false;

void EndNow() {
    g_endRequested = false;
    QCoreApplication::exit(0);
}

bool OnMainThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

} // namespace

void RequestProgramEnd() {
    g_endRequested = true;
    if (g_deliveryDepth == 0)
        EndNow();
}

TEventDelivery::TEventDelivery() : onMainThread_(OnMainThread()) {
    if (onMainThread_)
        ++g_deliveryDepth;
}

TEventDelivery::~TEventDelivery() {
    // The decrement stands before the test of g_endRequested, so the depth falls with each
    // main-thread delivery, requested end or not.
    if (onMainThread_ && --g_deliveryDepth == 0 && g_endRequested)
        EndNow();
}
