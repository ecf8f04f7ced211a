// How late the window answers while the first tab looks for a sum to offer: beside a
// download among 300 lists of 1 MiB, and with 100 MB of text on the clipboard. A timer
// that should fire every 5 ms runs on the window's thread; the figure is how much later
// than that it fired at worst, after a pick and after a change of the clipboard. Usage:
//   offer_answer_bench [ROUNDS]   (5); on a real X server (QT_QPA_PLATFORM=xcb) the
//     clipboard is held by a second process, this program run as
//   offer_answer_bench --hold BYTES, which owns BYTES of text on the clipboard until ended.
#include "app/application.h"
#include "app/program.h"
#include "gui/main_window/main.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kProbeMs = 5;
constexpr qsizetype kClipboardBytes = 100'000'000;

QString Text(qsizetype bytes, char letter) {
    return QString(bytes, QLatin1Char(letter));
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// The worst lateness of the probe, in ms, over watchMs after action ran on the window's
// thread; the action's own time counts, as the window cannot answer during it.
double WorstLateness(const std::function<void()>& action, int watchMs) {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(kProbeMs);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        worst = std::max(worst, now - last - kProbeMs);
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(0, [&] {
        clock.start();
        probe.start();
        action();
    });
    QTimer::singleShot(watchMs, &loop, &QEventLoop::quit);
    loop.exec();
    return static_cast<double>(worst);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Hands the clipboard to another process holding bytes of text; returns once it holds it.
void HoldClipboardElsewhere(QProcess& holder, qsizetype bytes) {
    holder.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--hold"), QString::number(bytes)});
    if (!holder.waitForReadyRead(60'000))
        throw std::runtime_error("the clipboard's holder did not start");
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--hold") {
        QApplication holder(argc, argv);
        QGuiApplication::clipboard()->setText(Text(std::stoll(argv[2]), 'a'));
        std::puts("holding");
        std::fflush(stdout);
        return holder.exec();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    TApplication application(argc, argv);
    InitApplication(application);
    const bool otherProcess = QGuiApplication::platformName() == QStringLiteral("xcb");
    try {
        QTemporaryDir folder;
        const QString lists = folder.filePath(QStringLiteral("lists"));
        const QString alone = folder.filePath(QStringLiteral("alone"));
        QDir().mkpath(lists);
        QDir().mkpath(alone);
        WriteFile(lists + QStringLiteral("/x.iso"), "x");
        WriteFile(alone + QStringLiteral("/x.iso"), "x");
        QByteArray list;
        while (list.size() < 1024 * 1024)
            list += QByteArray(32, 'a') + "  other-" + QByteArray::number(list.size()) + ".iso\n";
        for (int k = 0; k < 300; ++k)
            WriteFile(lists + QStringLiteral("/l%1.md5").arg(k, 3, 10, QLatin1Char('0')), list);

        CreateWindows();
        frmMainForm->show();
        QApplication::processEvents();
        const auto pick = [&](const QString& file) {
            frmMainForm->ShowPickedFile(frmMainForm->txtFileNm, file.toStdString());
        };
        auto holder = std::make_unique<QProcess>();
        if (otherProcess)
            HoldClipboardElsewhere(*holder, kClipboardBytes);
        else
            QGuiApplication::clipboard()->setText(Text(kClipboardBytes, 'c'));

        std::vector<double> besideLists, withClipboard, clipboardChange;
        for (int round = 0; round < rounds; ++round) {
            besideLists.push_back(
                WorstLateness([&] { pick(lists + QStringLiteral("/x.iso")); }, 1500));
            withClipboard.push_back(
                WorstLateness([&] { pick(alone + QStringLiteral("/x.iso")); }, 3000));
            // The first file has nothing beside it and the box is empty: a change of the
            // clipboard is looked at.
            if (otherProcess) {
                // The new holder takes the clipboard while the probe runs.
                auto next = std::make_unique<QProcess>();
                clipboardChange.push_back(WorstLateness(
                    [&] {
                        next->start(QCoreApplication::applicationFilePath(),
                                    {QStringLiteral("--hold"), QString::number(kClipboardBytes)});
                    },
                    4000));
                holder->kill();
                holder->waitForFinished();
                holder = std::move(next);
            } else {
                const QString other = Text(kClipboardBytes, round % 2 ? 'c' : 'd');
                clipboardChange.push_back(
                    WorstLateness([&] { QGuiApplication::clipboard()->setText(other); }, 3000));
            }
        }
        std::printf("platform %s, %d rounds; worst lateness of a %d ms timer, median of the "
                    "rounds (max):\n",
                    qPrintable(QGuiApplication::platformName()), rounds, kProbeMs);
        const auto show = [](const char* what, const std::vector<double>& values) {
            std::printf("  %-52s %7.1f ms (%7.1f)\n", what, Median(values),
                        *std::max_element(values.begin(), values.end()));
        };
        show("pick beside 300 lists of 1 MiB", besideLists);
        show("pick with 100 MB on the clipboard", withClipboard);
        show("clipboard changed to 100 MB", clipboardChange);
        // That the clipboard is read at all: 64 digits on it are offered.
        if (otherProcess) {
            auto sum = std::make_unique<QProcess>();
            HoldClipboardElsewhere(*sum, 64);
            holder->kill();
            holder->waitForFinished();
            holder = std::move(sum);
        } else {
            QGuiApplication::clipboard()->setText(Text(64, 'a'));
        }
        WorstLateness([&] { pick(lists + QStringLiteral("/x.iso")); }, 500);
        WorstLateness([&] { pick(alone + QStringLiteral("/x.iso")); }, 1000);
        std::printf("with 64 digits on the clipboard the link reads \"%s\"\n",
                    qPrintable(frmMainForm->lblUseSum->text()));
        holder->kill();
        holder->waitForFinished();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
