#pragma once

#include <QString>

#include <string_view>

// Text from outside (file names, listed names) as it is safe to show: control characters,
// the characters that reorder or embed right-to-left text and the line and paragraph
// separators become their code, as "<U+202E>", so a name can neither hide text nor show
// its characters in another order. Everything else is kept.
QString VisibleText(const QString& text);

// Whether the bytes are all printable ASCII: such a name is shown exactly as it is
// written, and needs no decoding.
bool PrintableAscii(std::string_view bytes);
