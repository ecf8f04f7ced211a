/*
 * Copies text while counting characters since the last space, slash or inserted break, and adds a
 * break when the count reaches the limit.
 */
#include "windows/wrappable_text.h"

QString WrappableText(const QString& text) {
    QString wrappable;
    wrappable.reserve(text.size());
    int run = 0;
    for (const QChar c : text) {
        if (run == kLongestUnbrokenRun && !c.isLowSurrogate()) {
            wrappable += QChar(0x200B);
            run = 0;
        }
        wrappable += c;
        run = (c.isSpace() || c == QLatin1Char('/')) ? 0 : run + 1;
    }
    return wrappable;
}
