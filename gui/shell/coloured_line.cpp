/*
 * Gives a label the theme's button colour as background and a text colour that ReadableColour
 * picks against it; the theme is read at each call, so a line shown earlier keeps its old colours.
 */
#include "gui/shell/coloured_line.h"

#include "gui/shell/readable_colours.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>

void ShowColouredLine(QLabel* line, const QColor& colour, const QString& text) {
    QPalette palette = line->palette();
    const QPalette theme = QApplication::palette();
    palette.setColor(QPalette::Window, theme.color(QPalette::Button));
    palette.setColor(QPalette::WindowText, ReadableColour(colour, theme.color(QPalette::Button),
                                                          theme.color(QPalette::WindowText)));
    line->setPalette(palette);
    line->setText(text);
}
