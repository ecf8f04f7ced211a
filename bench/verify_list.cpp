// Verifies a checksum list through the real main window, as the command line does, and
// prints the wall-clock and processor time it took (with the list's signature checked,
// and the helper programs it waited for), the status line, the time to paint
// the tab with its rows when it is shown again, and the peak memory of the process.
// Usage: verify_list LIST.md5   (run with QT_QPA_PLATFORM=offscreen)
#include "app/application.h"
#include "app/program.h"
#include "process_cpu_time.h"
#include "window_bench.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIST.md5\n", argv[0]);
        return 2;
    }
    TApplication application(argc, argv);
    InitApplication(application);
    const int& errors = ShowWindowsForBench();
    // On a real display the window paints only once the window system has shown it.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.start(5000);
    while (!frmMainForm->windowHandle()->isExposed() && giveUp.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();

    // A list's signature is checked beside the run: the whole check ends with its verdict.
    TSignatureLine* signature = frmMainForm->tsCmpMD5->findChild<TSignatureLine*>();
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = ProcessCpuSeconds() + ChildrenCpuSeconds();
    frmMainForm->CompareFromMD5File(argv[1]);
    AwaitSignatureVerdict(signature);
    const double cpuSeconds = ProcessCpuSeconds() + ChildrenCpuSeconds() - cpuStart;
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    // Another tab and back, then one synchronous paint: what a user waits for when
    // coming back to the results.
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpSgle);
    frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCmpMD5);
    clock.restart();
    frmMainForm->repaint();
    const double paintSeconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("seconds %.4f\ncpu_seconds %.4f\nstatus %s\npaint_seconds %.4f\npeak_rss_kib %ld\n"
                "signature %s\n",
                seconds, cpuSeconds, qPrintable(frmMainForm->lblCmpMD5->text()), paintSeconds,
                usage.ru_maxrss, qPrintable(signature->Words()));
    DestroyWindows();
    return errors == 0 ? 0 : 1;
}
