#include "gui/main_window/run_bar_words.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPalette>
#include <QProgressBar>
#include <QStringList>

namespace {

// The bar's frame and the room the style leaves around its text.
constexpr int kBarTextMargin = 8;

} // namespace

void StartRunBar(QProgressBar& bar) {
    // From the theme in force now, which may have changed since the last run.
    QPalette palette = QApplication::palette(&bar);
    for (const auto role :
         {QPalette::Highlight, QPalette::HighlightedText, QPalette::Text, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    bar.setPalette(palette);
    ShowRunBarWords(bar, {});
}

void ShowRunBarWords(QProgressBar& bar, const TWholeRunWords& words) {
    const QString done = QString::fromStdString(words.done);
    const QString timeLeft = QString::fromStdString(words.timeLeft);
    QStringList longestFirst;
    if (!timeLeft.isEmpty())
        longestFirst << done + QStringLiteral(", ") + timeLeft << timeLeft;
    if (!done.isEmpty())
        longestFirst << done;
    const int room = bar.width() - kBarTextMargin;
    QString shown;
    for (const QString& text : longestFirst)
        if (bar.fontMetrics().horizontalAdvance(text) <= room) {
            shown = text;
            break;
        }
    // The bar's format reads % as its own placeholders.
    bar.setFormat(QString(shown).replace(QLatin1Char('%'), QStringLiteral("%%")));
    bar.setTextVisible(!shown.isEmpty());
}
