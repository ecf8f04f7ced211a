#include "gui/text/fitted_message.h"

#include "gui/text/wrappable_text.h"

namespace {

// Moves a cut off the middle of a surrogate pair.
qsizetype WholeCharacterAt(const QString& text, qsizetype at) {
    return at > 0 && at < text.size() && text[at].isLowSurrogate() ? at - 1 : at;
}

} // namespace

QString FittedMessage(const QString& message) {
    if (message.size() <= kLongestMessage)
        return WrappableText(message);
    // Most of what is kept is the start, which says what went wrong; the end keeps the
    // file's own name.
    const qsizetype headEnd = WholeCharacterAt(message, kLongestMessage * 3 / 5);
    const qsizetype tailStart = WholeCharacterAt(message, message.size() - kLongestMessage * 2 / 5);
    return WrappableText(message.left(headEnd) + QChar(0x2026) + message.mid(tailStart));
}
