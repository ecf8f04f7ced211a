#include "windows/main_window/run_bar_words.h"

#include <QFontMetrics>
#include <QProgressBar>
#include <QStringList>

namespace {

// The bar's frame and the room the style leaves around its text.
constexpr int kBarTextMargin = 8;

} // namespace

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
