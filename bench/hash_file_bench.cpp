// Hashes one file through HashStream the way the "Compare Single File" tab does: the
// real main window on the offscreen platform, its busy state entered, and UpdateProgress
// as the progress callback (progress bar moved and pending events run every third
// chunk). Prints the digest, the hashing time and the peak memory that hashing added
// to the idle process, for bench/hash_file_bench.py to compare with other tools.
#include "app/application.h"
#include "app/program.h"
#include "digest/md5/md5_kernel_choice.h"
#include "digest/md5_2.h"
#include "gui/main_window/main.h"
#include "platform/file_stream.h"
#include "process_cpu_time.h"
#include "tasks/UpdateProgress.h"
#include "tasks/busy_state.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Lets the next VmHWM reading show the peak from now on only.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    InitApplication(application);
    CreateWindows();
    frmMainForm->show();
    QCoreApplication::processEvents();

    const long idleKiB = StatusKiB("VmRSS");
    ResetPeakMemory();
    TFileDigest digest{};
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    {
        EnterBusyState(TTaskPage::CompareSingle);
        TBusyGuard busy(TTaskPage::CompareSingle);
        TFileStream stream(argv[1]);
        HashStream(&stream, UpdateProgress, digest);
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const double cpuSeconds = ProcessCpuSeconds() - cpuStart;
    const long peakKiB = StatusKiB("VmHWM");

    std::printf("digest %s\nkernel %s\nseconds %.6f\ncpu_seconds %.6f\npeak_kib_above_idle %ld\n",
                DigestToHex(digest).c_str(), MD5KernelName(ActiveMD5Kernel()), seconds.count(),
                cpuSeconds, peakKiB - idleKiB);
    DestroyWindows();
    return 0;
}
