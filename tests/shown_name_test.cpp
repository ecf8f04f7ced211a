// How the terminal mode shows names: escaped in result lines, quoted in messages.
#include "check/shown_name.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Two tables fix how a name is written for the terminal. ResultLineName puts one backslash before
// the whole line when it had to escape something, so a\b becomes \a\\b and a reader can tell
// escaped names from plain ones; a tab is left as it is. MessageName instead builds a word that a
// shell would read back as the same name.
TEST(ShownName, ResultLinesEscapeBackslashCrAndLf) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain name.txt", "plain name.txt"}, {"a\\b", "\\a\\\\b"},
        {"line\nfeed", "\\line\\nfeed"},      {"car\rriage", "\\car\\rriage"},
        {"tab\there", "tab\there"},           {"", ""},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(ResultLineName(name), shown) << name;
}

// The mildest quoting that works is expected: none, then single quotes, then double quotes for a
// lone apostrophe. With $HOME beside it double quotes would expand the variable, so the apostrophe
// is put between two single-quoted parts.
TEST(ShownName, MessagesQuoteWhatAShellWouldNotTakeLiterally) {
    const std::pair<std::string, std::string> cases[] = {
        {"dir/file-1.md5", "dir/file-1.md5"},
        {"sp ace", "'sp ace'"},
        {"it's", "\"it's\""},
        {"it's $HOME", "'it'\\''s $HOME'"},
        {"line\nfeed", "'line'$'\\n''feed'"},
        {"\x1b[31m", "$'\\033''[31m'"},
        {"", "''"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const auto& [name, shown] : cases)
        EXPECT_EQ(MessageName(name), shown) << name;
}

} // namespace
