#pragma once

#include <QString>

// Text for a box that wraps its lines: a zero-width space is put into every run of more
// than kLongestUnbrokenRun characters that has no blank or "/" where a line could break,
// so a long file name wraps instead of widening the box past the screen.
inline constexpr int kLongestUnbrokenRun = 40;
QString WrappableText(const QString& text);
