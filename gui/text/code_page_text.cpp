/*
 * Decodes the bytes with the local 8-bit encoding Qt uses.
 */
#include "gui/text/code_page_text.h"

QString CodePageText(const std::string& bytes) {
    return QString::fromLocal8Bit(bytes);
}
