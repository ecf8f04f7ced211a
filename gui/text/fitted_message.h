#pragma once

#include <QString>

// A message as a message box can show it whole on any screen: one of more than
// kLongestMessage characters keeps its start and its end around a "…" (the middle of a
// path of thousands of characters would make the box taller than the screen and put its
// button out of reach), and long runs of characters get points where lines may break.
inline constexpr qsizetype kLongestMessage = 1000;
QString FittedMessage(const QString& message);
