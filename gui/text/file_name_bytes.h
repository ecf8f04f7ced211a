#pragma once
// File names are bytes from end to end; the windows show and take them as text.

#include <QString>

#include <string>
#include <string_view>

// The bytes the file system knows a name by, for a name shown or picked as text.
std::string FileNameBytes(const QString& name);

// A name's bytes as text; bytes that are no valid text become replacement characters.
QString DecodedFileName(std::string_view bytes);
