#pragma once
// A JPEG file (a path or a built-in ":/" resource) as a picture for a window.

#include <QPixmap>
#include <QString>

// The decoded picture; an empty one when the file is missing, damaged or not a JPEG.
QPixmap JpegPicture(const QString& path);
