#include "gui/shell/local_file_url.h"

#include <QByteArray>
#include <QUrl>

std::optional<std::string> LocalFileBytes(const QUrl& url) {
    if (!url.isValid() || url.scheme() != QLatin1String("file"))
        return std::nullopt;
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Fully encoded, the path is ASCII: every other byte stands there as %XX.
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!path.startsWith('/') || path.contains('\0'))
        return std::nullopt;
    return path.toStdString();
}
