#include "gui/text/visible_text.h"

#include <QList>

namespace {

bool RearrangesOrHides(char32_t code) {
    switch (code) {
    case 0x061C: // arabic letter mark
    case 0x200E: // left-to-right mark
    case 0x200F: // right-to-left mark
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return (code >= 0x202A && code <= 0x202E) || // embeddings and overrides
               (code >= 0x2066 && code <= 0x2069) || // isolates
               QChar::category(code) == QChar::Other_Control;
    }
}

// Most names are printable ASCII, kept as they are: no need to take them apart.
bool PrintableAscii(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

} // namespace

bool PrintableAscii(std::string_view bytes) {
    for (const char c : bytes)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

QString VisibleText(const QString& text) {
    if (PrintableAscii(text))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (const char32_t code : text.toUcs4()) {
        if (RearrangesOrHides(code))
            shown += QStringLiteral("<U+%1>")
                         .arg(static_cast<uint>(code), 4, 16, QLatin1Char('0'))
                         .toUpper();
        else
            shown += QString::fromUcs4(&code, 1);
    }
    return shown;
}
