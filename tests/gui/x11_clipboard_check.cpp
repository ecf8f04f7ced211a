// The X11 clipboard read of its own, against a real X server: another process owns the
// clipboard, as another program would, and the reader fetches it over its own connection.
// A short text comes whole; a longer one, one far too long for a single reply (sent in
// pieces), and none at all give nothing. Run under Xvfb by x11_clipboard_on_xvfb.sh; prints
// each case that fails and exits 1 then.
//   x11_clipboard_check                 the check
//   x11_clipboard_check --own FILE      owns the clipboard with FILE's bytes until killed
#include "gui/shell/short_clipboard_text.h"
#include "gui/shell/x11_clipboard.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

// Owns the clipboard with the file's text and answers requests for it until killed.
int OwnClipboard(int argc, char** argv, const char* file) {
    QGuiApplication application(argc, argv);
    QFile text(QString::fromLocal8Bit(file));
    if (!text.open(QIODevice::ReadOnly))
        return 1;
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.readAll()));
    std::puts("owning");
    std::fflush(stdout);
    return application.exec();
}

std::string Shown(const std::optional<std::string>& text) {
    if (!text)
        return "nothing";
    return text->size() > 80 ? std::to_string(text->size()) + " bytes" : "\"" + *text + "\"";
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--own") == 0)
        return OwnClipboard(argc, argv, argv[2]);
    QCoreApplication application(argc, argv);
    QTemporaryDir work;
    const std::string sum = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const struct {
        const char* what;
        std::optional<std::string> copied; // nothing: nobody owns the clipboard
        std::optional<std::string> expected;
    } cases[] = {
        {"a sum", sum, sum},
        {"text beyond ASCII, as UTF-8", "caf\xC3\xA9 " + sum, "caf\xC3\xA9 " + sum},
        {"the most that is read", std::string(kMostClipboardBytes, 'a'),
         std::string(kMostClipboardBytes, 'a')},
        {"one byte more", std::string(kMostClipboardBytes + 1, 'a'), std::nullopt},
        {"100 MB, sent in pieces", std::string(100'000'000, 'a'), std::nullopt},
        {"nobody owns the clipboard", std::nullopt, std::nullopt},
    };
    int failures = 0;
    for (const auto& c : cases) {
        QProcess owner;
        if (c.copied) {
            QFile text(work.filePath(QStringLiteral("copied")));
            if (!text.open(QIODevice::WriteOnly) ||
                text.write(c.copied->data(), static_cast<qint64>(c.copied->size())) !=
                    static_cast<qint64>(c.copied->size()))
                return 1;
            text.close();
            owner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            owner.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--own"), text.fileName()});
            if (!owner.waitForReadyRead(30'000)) {
                std::printf("FAILED: %s: the owner did not start\n", c.what);
                return 1;
            }
        }
        const std::optional<std::string> fetched = X11ClipboardText(kMostClipboardBytes);
        if (fetched != c.expected) {
            std::printf("FAILED: %s: fetched %s, not %s\n", c.what, Shown(fetched).c_str(),
                        Shown(c.expected).c_str());
            ++failures;
        }
        owner.kill();
        owner.waitForFinished();
    }
    if (failures == 0)
        std::puts("PASSED: every clipboard read as expected");
    return failures == 0 ? 0 : 1;
}
