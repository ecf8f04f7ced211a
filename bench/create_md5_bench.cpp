// Times the "Create MD5" tab over many small files against md5sum over the same
// files, in one run, interleaved round by round, and prints the medians of wall-clock
// and processor time and their ratios. Usage: create_md5_bench [FILES [ROUNDS [BYTES]]]
// (10000, 7, 4096).
#include "app/application.h"
#include "app/main.h"
#include "app/program.h"
#include "bench/process_cpu_time.h"
#include "platform/seams.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

struct TTimes {
    double wall = 0; // seconds
    double cpu = 0;  // processor seconds
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QStringList MakeFiles(const QTemporaryDir& folder, int count, int bytes) {
    std::mt19937 random(12345);
    std::string contents(static_cast<std::size_t>(bytes), '\0');
    QStringList files;
    for (int k = 0; k < count; ++k) {
        for (char& byte : contents)
            byte = static_cast<char>(random());
        const QString path =
            folder.filePath(QStringLiteral("f%1.bin").arg(k, 5, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents.data(), bytes) != bytes)
            throw std::runtime_error("cannot write " + path.toStdString());
        files << path;
    }
    return files;
}

// md5sum over the files, its output thrown away; the times include starting it.
TTimes TimeMd5sum(const QStringList& files) {
    std::vector<std::string> arguments = {"md5sum"};
    for (const QString& file : files)
        arguments.push_back(QFile::encodeName(file).toStdString());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const TClock::time_point start = TClock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, "md5sum", &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start md5sum");
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double seconds = SecondsSince(start);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("md5sum failed");
    const auto cpu = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return {seconds, cpu(usage.ru_utime) + cpu(usage.ru_stime)};
}

// The whole creation run as a user starts it: the button, the (answered) dialog,
// the hashing and the list on the tab.
TTimes TimeCreateTab(const QStringList& files) {
    Seams::fileDialog = [&](QWidget*, const TFileDialogRequest&) { return files; };
    const TClock::time_point start = TClock::now();
    const double cpuStart = ProcessCpuSeconds();
    frmMainForm->cmdBrowseMulti->click();
    const TTimes times{SecondsSince(start), ProcessCpuSeconds() - cpuStart};
    const QString expected = QStringLiteral("%1 files added").arg(files.size());
    if (frmMainForm->lblCreateMD5->text() != expected ||
        frmMainForm->mmoMD5List->blockCount() != files.size())
        throw std::runtime_error("the creation run did not list every file");
    return times;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int fileCount = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
    const int bytes = argc > 3 ? std::atoi(argv[3]) : 4096;
    TApplication application(argc, argv);
    InitApplication(application);
    try {
        QTemporaryDir folder;
        const QStringList files = MakeFiles(folder, fileCount, bytes);
        CreateWindows();
        frmMainForm->show();
        frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCreateMD5);
        QApplication::processEvents();

        TimeMd5sum(files); // warm the page cache and both programs
        TimeCreateTab(files);
        std::vector<TTimes> md5sumTimes, createTimes;
        for (int round = 0; round < rounds; ++round) {
            // Alternate which goes first so that neither always follows the other.
            if (round % 2 == 0) {
                md5sumTimes.push_back(TimeMd5sum(files));
                createTimes.push_back(TimeCreateTab(files));
            } else {
                createTimes.push_back(TimeCreateTab(files));
                md5sumTimes.push_back(TimeMd5sum(files));
            }
            std::printf("round %d: md5sum %.3f s (%.3f s processor), Create MD5 tab %.3f s "
                        "(%.3f s processor)\n",
                        round + 1, md5sumTimes.back().wall, md5sumTimes.back().cpu,
                        createTimes.back().wall, createTimes.back().cpu);
        }
        const auto median = [](const std::vector<TTimes>& samples, double TTimes::*field) {
            std::vector<double> values;
            for (const TTimes& sample : samples)
                values.push_back(sample.*field);
            return Median(values);
        };
        std::printf("%d files of %d bytes, %d rounds, medians:\n", fileCount, bytes, rounds);
        for (const auto& [name, field] :
             {std::pair{"wall-clock", &TTimes::wall}, std::pair{"processor", &TTimes::cpu}}) {
            const double md5sum = median(md5sumTimes, field);
            const double create = median(createTimes, field);
            std::printf("  %-10s md5sum %.3f s, Create MD5 tab %.3f s, ratio %.2f "
                        "(target at most 1.20)\n",
                        name, md5sum, create, create / md5sum);
        }
        DestroyWindows();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "create_md5_bench: %s\n", error.what());
        DestroyWindows();
        return 1;
    }
    return 0;
}
