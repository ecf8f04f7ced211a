// Times the "Create MD5" tab over many small files against md5sum over the same
// files, in one run, interleaved round by round, and prints the medians of wall-clock
// and processor time and their ratios. Usage:
//   create_md5_bench [FILES [ROUNDS [BYTES]]]  (10000, 7, 4096): the files picked in the
//     dialog, against md5sum FILES...;
//   create_md5_bench --tree [FILES [ROUNDS [BYTES]]]: the files spread over 100 folders
//     of one tree, whose folder is dropped on the tab, against
//     find TREE -type f -print0 | sort -z | xargs -0 md5sum.
#include "app/application.h"
#include "app/program.h"
#include "gui/main_window/main.h"
#include "gui/shell/interactions.h"
#include "process_cpu_time.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tuple>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

double SecondsSince(TClock::time_point start) {
    return std::chrono::duration<double>(TClock::now() - start).count();
}

struct TTimes {
    double wall = 0;      // seconds
    double cpu = 0;       // processor seconds
    double windowCpu = 0; // of the window's thread alone, for the tab
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The files directly in the folder, or spread over 100 folders of it ("d00" to "d99").
QStringList MakeFiles(const QString& folder, int count, int bytes, bool spread) {
    std::mt19937 random(12345);
    std::string contents(static_cast<std::size_t>(bytes), '\0');
    QStringList files;
    for (int k = 0; k < count; ++k) {
        for (char& byte : contents)
            byte = static_cast<char>(random());
        QString subfolder = folder;
        if (spread) {
            subfolder += QStringLiteral("/d%1").arg(k % 100, 2, 10, QLatin1Char('0'));
            QDir().mkpath(subfolder);
        }
        const QString path = subfolder + QStringLiteral("/f%1.bin").arg(k, 5, 10, QLatin1Char('0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(contents.data(), bytes) != bytes)
            throw std::runtime_error("cannot write " + path.toStdString());
        files << path;
    }
    return files;
}

// The reference command over the files or the tree, its output thrown away; the times
// include starting it and, for the tree, the finding and sorting of the names.
TTimes TimeReference(const QStringList& files, const QString& tree) {
    std::vector<std::string> arguments = {"md5sum"};
    if (tree.isEmpty()) {
        for (const QString& file : files)
            arguments.push_back(QFile::encodeName(file).toStdString());
    } else {
        arguments = {"sh", "-c", "find \"$1\" -type f -print0 | sort -z | xargs -0 md5sum", "sh",
                     QFile::encodeName(tree).toStdString()};
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const TClock::time_point start = TClock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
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

// Drops the folder on the tab's list as the file manager would, and lets the run end.
void DropFolder(const QString& tree) {
    QWidget* target = frmMainForm->mmoMD5List->viewport();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(tree)});
    const QPoint at(target->width() / 2, target->height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    if (!drop.isAccepted())
        throw std::runtime_error("the tab refused the dropped folder");
    QApplication::processEvents();
}

// The whole creation run as a user starts it: the button and the (answered) dialog, or
// the drop of the tree's folder; the hashing and the list on the tab.
TTimes TimeCreateTab(const QStringList& files, const QString& tree) {
    Interactions::fileDialog = [&](QWidget*, const TFileDialogRequest&) { return files; };
    const TClock::time_point start = TClock::now();
    const double cpuStart = ProcessCpuSeconds();
    const double windowCpuStart = ThreadCpuSeconds();
    if (tree.isEmpty())
        frmMainForm->cmdBrowseMulti->click();
    else
        DropFolder(tree);
    const TTimes times{SecondsSince(start), ProcessCpuSeconds() - cpuStart,
                       ThreadCpuSeconds() - windowCpuStart};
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
    const bool inTree = argc > 1 && std::string_view(argv[1]) == "--tree";
    const int first = inTree ? 2 : 1; // the first number's argument
    const int fileCount = argc > first ? std::atoi(argv[first]) : 10000;
    const int rounds = argc > first + 1 ? std::atoi(argv[first + 1]) : 7;
    const int bytes = argc > first + 2 ? std::atoi(argv[first + 2]) : 4096;
    const char* reference = inTree ? "find|sort|md5sum" : "md5sum";
    TApplication application(argc, argv);
    InitApplication(application);
    try {
        QTemporaryDir folder;
        const QString tree = inTree ? folder.filePath(QStringLiteral("tree")) : QString();
        const QStringList files =
            MakeFiles(inTree ? tree : folder.path(), fileCount, bytes, inTree);
        CreateWindows();
        frmMainForm->show();
        frmMainForm->PageControl1->setCurrentWidget(frmMainForm->tsCreateMD5);
        QApplication::processEvents();

        TimeReference(files, tree); // warm the page cache and both programs
        TimeCreateTab(files, tree);
        std::vector<TTimes> md5sumTimes, createTimes;
        for (int round = 0; round < rounds; ++round) {
            // Alternate which goes first so that neither always follows the other.
            if (round % 2 == 0) {
                md5sumTimes.push_back(TimeReference(files, tree));
                createTimes.push_back(TimeCreateTab(files, tree));
            } else {
                createTimes.push_back(TimeCreateTab(files, tree));
                md5sumTimes.push_back(TimeReference(files, tree));
            }
            std::printf("round %d: %s %.3f s (%.3f s processor), Create MD5 tab %.3f s "
                        "(%.3f s processor, %.3f s of it the window's thread)\n",
                        round + 1, reference, md5sumTimes.back().wall, md5sumTimes.back().cpu,
                        createTimes.back().wall, createTimes.back().cpu,
                        createTimes.back().windowCpu);
        }
        const auto median = [](const std::vector<TTimes>& samples, double TTimes::*field) {
            std::vector<double> values;
            for (const TTimes& sample : samples)
                values.push_back(sample.*field);
            return Median(values);
        };
        std::printf("%d files of %d bytes%s, %d rounds, medians:\n", fileCount, bytes,
                    inTree ? " in 100 folders" : "", rounds);
        // The tree's files are hashed on every core, so the targets there are sharper.
        const double wallTarget = inTree ? 0.5 : 1.2;
        const double cpuTarget = inTree ? 0.9 : 1.2;
        for (const auto& [name, field, target] :
             {std::tuple{"wall-clock", &TTimes::wall, wallTarget},
              std::tuple{"processor", &TTimes::cpu, cpuTarget}}) {
            const double md5sum = median(md5sumTimes, field);
            const double create = median(createTimes, field);
            std::printf("  %-10s %s %.3f s, Create MD5 tab %.3f s, ratio %.2f "
                        "(target at most %.2f)\n",
                        name, reference, md5sum, create, create / md5sum, target);
        }
        DestroyWindows();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "create_md5_bench: %s\n", error.what());
        DestroyWindows();
        return 1;
    }
    return 0;
}
