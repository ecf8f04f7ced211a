#include "gui/shell/short_clipboard_text.h"

#include "gui/shell/x11_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void ReadShortClipboardText(TWorkerResult<TClipboardText>& reading, QObject* context,
                            const std::function<void(TClipboardText)>& done) {
    reading.Drop();
    // Qt's own fetch of an X11 clipboard takes it whole, on this thread.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        reading.Start(
            context, [] { return X11ClipboardText(kMostClipboardBytes); }, done);
        return;
    }
    // The text as the clipboard holds it, shared, not copied or converted (as
    // QClipboard::text() would) until it is known to be short.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QString text = data && data->hasText() ? data->text() : QString();
    // UTF-8 takes at least one byte for each UTF-16 unit.
    if (static_cast<std::size_t>(text.size()) > kMostClipboardBytes) {
        done(std::nullopt);
        return;
    }
    std::string bytes = text.toStdString();
    done(bytes.size() > kMostClipboardBytes ? TClipboardText() : TClipboardText(std::move(bytes)));
}
