// The first tab's comparison through the real main window, as a user runs it: the file
// picked, the sum offered beside it taken, "3. Compare!" clicked; the time runs from the
// click until both the verdict and the signature's verdict show. Prints the wall-clock
// and processor time (the helper programs it waited for included), the verdict and the
// signature's line.
// Usage: compare_first_tab FILE   (run with QT_QPA_PLATFORM=offscreen)
#include "app/application.h"
#include "app/program.h"
#include "process_cpu_time.h"
#include "window_bench.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    TApplication application(argc, argv);
    InitApplication(application);
    const int& errors = ShowWindowsForBench();

    QEventLoop offered;
    QObject::connect(frmMainForm, &TfrmMainForm::sumBesideFirstFileShown, &offered,
                     &QEventLoop::quit);
    frmMainForm->ShowPickedFile(frmMainForm->txtFileNm, argv[1]);
    offered.exec();
    const QString offer = frmMainForm->lblUseSum->text();
    frmMainForm->lblUseSumClick();

    TSignatureLine* signature = frmMainForm->tsCmpSgle->findChild<TSignatureLine*>();
    QElapsedTimer clock;
    clock.start();
    const double cpuStart = ProcessCpuSeconds() + ChildrenCpuSeconds();
    frmMainForm->cmdCompareClick();
    AwaitSignatureVerdict(signature);
    const double cpuSeconds = ProcessCpuSeconds() + ChildrenCpuSeconds() - cpuStart;
    const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    std::printf("seconds %.4f\ncpu_seconds %.4f\noffer %s\nverdict %s\nsignature %s\n", seconds,
                cpuSeconds, qPrintable(offer), qPrintable(frmMainForm->lblResult->text()),
                qPrintable(signature->Words()));
    DestroyWindows();
    return errors == 0 ? 0 : 1;
}
