/*
 * Reads the whole file, decodes it to RGB bytes and copies them into a pixmap.
 */
#include "gui/dialogs/jpeg_picture.h"

#include "platform/jpeg_decoder.h"

#include <QFile>
#include <QImage>

QPixmap JpegPicture(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const std::optional<TJpegImage> image = DecodeJpeg(bytes.constData(), bytes.size());
    if (!image)
        return {};
    // The stride is explicit because rows are unpadded: 10 pixels take 30 bytes, where QImage
    // would assume 32.
    const QImage view(image->rgb.data(), image->width, image->height, image->width * 3,
                      QImage::Format_RGB888);
    return QPixmap::fromImage(view); // copies the pixels
}
