#pragma once

#include <QString>

// Text for a box that wraps its lines: in every run of more than kLongestUnbrokenRun
// characters without a blank or "/" where a line could break, a line may break after any
// character (a zero-width space is put between them), so a long file name wraps instead
// of widening the box past the screen, and its lines are filled to the box's width.
// Ordinary words are shorter and stay whole.
inline constexpr int kLongestUnbrokenRun = 40;
QString WrappableText(const QString& text);
