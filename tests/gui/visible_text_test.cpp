// Text from outside shown as plain text: characters that could reorder or hide what is
// on screen show as their codes; letters, emoji and joiners stay.
#include "gui/text/visible_text.h"

#include <QString>

#include <gtest/gtest.h>

TEST(VisibleText, ShowsCharactersThatReorderOrHideAsTheirCode) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"plain name.txt", "plain name.txt"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "caf\xC3\xA9 \xF0\x9F\x98\x80"}, // letters and emoji kept
        {"a\xE2\x80\xAEtxt.exe", "a<U+202E>txt.exe"},                     // override
        {"\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",
         "<U+202A><U+202B><U+202C><U+202D>"},                             // embeddings
        {"\xE2\x81\xA6x\xE2\x81\xA9", "<U+2066>x<U+2069>"},               // isolates
        {"\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", "<U+200E><U+200F><U+061C>"}, // marks
        {"one\ntwo\tthree\r", "one<U+000A>two<U+0009>three<U+000D>"},
        {"\x1B[31m\x7F", "<U+001B>[31m<U+007F>"},
        {"\xC2\x85\xC2\x9B", "<U+0085><U+009B>"}, // C1 controls
        {"a\xE2\x80\xA8"
         "b\xE2\x80\xA9",
         "a<U+2028>b<U+2029>"},           // separators
        {"\xE2\x80\x8D", "\xE2\x80\x8D"}, // joiner kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(VisibleText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}
