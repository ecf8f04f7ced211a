#pragma once
// Text in fixed colours (the blue step captions and links, the black text of the file
// boxes) stays readable on a dark desktop theme: where the background is dark, each
// fixed colour gives way to the palette's text colour (for black) or to a lighter
// variant of itself, at least 4.5:1 against its background. On a light background the
// fixed colours stay exactly as they are.

#include <QColor>

class QWidget;

// The contrast ratio of two colours, 1 to 21, as the WCAG defines it.
double ContrastRatio(const QColor& a, const QColor& b);
// A background on which white text stands out more than black text.
bool IsDarkBackground(const QColor& background);
// The colour in which to draw text meant to be fixed on background; paletteText takes
// the place of black.
QColor ReadableColour(const QColor& fixed, const QColor& background, const QColor& paletteText);

inline constexpr double kLeastContrast = 4.5;

// Applies ReadableColour to the colours of the style sheets of window and its controls,
// now and whenever the application's palette changes.
void KeepColoursReadable(QWidget* window);
