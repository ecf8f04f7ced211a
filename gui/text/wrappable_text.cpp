/*
 * Copies the text run by run, adding break points only inside runs longer than the limit.
 */
#include "gui/text/wrappable_text.h"

namespace {

bool BreaksLine(QChar c) {
    return c.isSpace() || c == QLatin1Char('/');
}

} // namespace

QString WrappableText(const QString& text) {
    QString wrappable;
    wrappable.reserve(text.size());
    qsizetype runStart = 0;
    // k goes one past the last character, so the end of the text closes the final run as a blank
    // does.
    for (qsizetype k = 0; k <= text.size(); ++k) {
        if (k < text.size() && !BreaksLine(text[k]))
            continue;
        // text[runStart, k) is a run without a point where a line could break.
        const bool longRun = k - runStart > kLongestUnbrokenRun;
        for (qsizetype j = runStart; j < k; ++j) {
            // A break before a low surrogate would split one character stored as two code units.
            if (longRun && j > runStart && !text[j].isLowSurrogate())
                wrappable += QChar(0x200B);
            wrappable += text[j];
        }
        if (k < text.size())
            wrappable += text[k];
        runStart = k + 1;
    }
    return wrappable;
}
