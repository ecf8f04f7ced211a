#pragma once
// A line of text in a fixed colour on the button-face background, as the verdicts show:
// the colour gives way where the theme is dark, so it stays readable.

#include <QColor>
#include <QString>

class QLabel;

void ShowColouredLine(QLabel* line, const QColor& colour, const QString& text);

// The colours of the verdicts: blue for a match, red for a mismatch or an error.
inline const QColor kMatchColour(0, 0, 255);
inline const QColor kErrorColour(255, 0, 0);
