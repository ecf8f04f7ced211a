/*
 * Converts names both ways with QFile's own encoding; the view needs no terminating NUL.
 */
#include "gui/text/file_name_bytes.h"

#include <QFile>

std::string FileNameBytes(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

QString DecodedFileName(std::string_view bytes) {
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
