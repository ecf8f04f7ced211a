#include "cli/shown_name.h"

#include "checksum_list/name_escapes.h"

#include <algorithm>
#include <clocale>
#include <cwctype>
#include <locale.h>
#include <optional>
#include <wctype.h>

namespace {

// Whether a terminal shows the character, by the C library's UTF-8 tables: the GNU tools
// ask the same question.
bool IsPrintableCharacter(char32_t code) {
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return utf8 == nullptr || ::iswprint_l(static_cast<wint_t>(code), utf8) != 0;
}

// One character of a name as a terminal would show it, read as UTF-8: its length in
// bytes (1 for a byte that starts no valid sequence) and whether it shows as a character.
// Controls, C1 controls and bytes that are not UTF-8 do not.
struct TNameCharacter {
    std::size_t length = 1;
    bool printable = false;
};

TNameCharacter NameCharacterAt(std::string_view name, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(name[at + k]); };
    const unsigned char first = byte(0);
    if (first < 0x80)
        return {1, first >= 0x20 && first != 0x7f};
    const std::size_t length = first >= 0xf0 ? 4 : first >= 0xe0 ? 3 : first >= 0xc0 ? 2 : 0;
    if (length == 0 || first > 0xf4 || at + length > name.size())
        return {};
    char32_t code = first & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(k) & 0xc0) != 0x80)
            return {};
        code = code << 6 | (byte(k) & 0x3f);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return {};
    return {length, code >= 0xa0 && IsPrintableCharacter(code)};
}

// The quoting of a name in messages, as md5sum and the other GNU tools quote file names
// (gnulib's shell-escape style, with ":" quoted too): bare when a shell takes the name
// literally, otherwise in single quotes, with characters that do not show written as
// $'\n' or $'\302\233' pieces and a single quote as '\''; a name whose only trouble is a
// single quote goes in double quotes.
class TShellQuoting {
public:
    explicit TShellQuoting(std::string_view name) : name_(name) {}

    std::string Quoted() {
        if (std::optional<std::string> bare = Pass(true))
            return *bare;
        std::string quoted = *Pass(false);
        if (singleQuote_ && allDoubleQuotable_)
            return "\"" + std::string(name_) + "\"";
        // Where a single quote came, the GNU tools write the name a second time without
        // resetting the state of an open $'...' piece: their output is matched.
        if (singleQuote_)
            quoted = *Pass(false);
        return quoted;
    }

private:
    // The name written once; nothing when bare is asked for and the name needs quotes.
    std::optional<std::string> Pass(bool bare) {
        out_ = bare ? "" : "'";
        for (std::size_t k = 0; k < name_.size();) {
            const char c = name_[k];
            escaping_ = false;
            bool escape = false;
            bool doubleQuotable = false;
            char letter = 0;
            switch (c) {
            case '\a':
                letter = 'a';
                break;
            case '\b':
                letter = 'b';
                break;
            case '\f':
                letter = 'f';
                break;
            case '\n':
                letter = 'n';
                break;
            case '\r':
                letter = 'r';
                break;
            case '\t':
                letter = 't';
                break;
            case '\v':
                letter = 'v';
                break;
            case '{':
            case '}':
                if (name_.size() == 1 && bare)
                    return std::nullopt;
                break;
            case '#':
            case '~':
                if (k == 0 && bare)
                    return std::nullopt;
                doubleQuotable = k == 0;
                break;
            case ' ':
                if (bare)
                    return std::nullopt;
                doubleQuotable = true;
                break;
            case '\'':
                if (bare)
                    return std::nullopt;
                singleQuote_ = true;
                doubleQuotable = true;
                out_ += "'\\'";
                openEscape_ = false;
                break;
            case '!':
            case '"':
            case '$':
            case '&':
            case '(':
            case ')':
            case '*':
            case ';':
            case '<':
            case '=':
            case '>':
            case '[':
            case '^':
            case '`':
            case '|':
            case '?':
            case '\\':
                if (bare)
                    return std::nullopt;
                break;
            case ':':
                if (bare)
                    return std::nullopt;
                doubleQuotable = true;
                break;
            default: {
                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string_view("%+,-./]_").find(c) != std::string_view::npos) {
                    doubleQuotable = true;
                    break;
                }
                const TNameCharacter character = NameCharacterAt(name_, k);
                doubleQuotable = character.printable;
                escape = !character.printable;
                if (escape && bare)
                    return std::nullopt;
                if (character.length > 1 || escape) {
                    // An invalid byte goes alone; a character that does not show, whole.
                    for (std::size_t end = k + character.length; k < end; ++k) {
                        if (escape) {
                            StartEscape();
                            const auto byte = static_cast<unsigned char>(name_[k]);
                            out_ += static_cast<char>('0' + (byte >> 6));
                            out_ += static_cast<char>('0' + ((byte >> 3) & 7));
                            out_ += static_cast<char>('0' + (byte & 7));
                        } else {
                            EndEscape();
                            out_ += name_[k];
                        }
                    }
                    allDoubleQuotable_ = allDoubleQuotable_ && doubleQuotable;
                    continue;
                }
            }
            }
            if (letter != 0) {
                if (bare)
                    return std::nullopt;
                StartEscape();
                out_ += letter;
            } else {
                if (c != '\'')
                    EndEscape();
                out_ += c;
            }
            allDoubleQuotable_ = allDoubleQuotable_ && doubleQuotable;
            ++k;
        }
        if (bare && out_.empty())
            return std::nullopt;
        if (!bare)
            out_ += "'";
        return out_;
    }

    void StartEscape() {
        if (!openEscape_)
            out_ += "'$'";
        openEscape_ = true;
        escaping_ = true;
        out_ += '\\';
    }

    void EndEscape() {
        if (openEscape_ && !escaping_) {
            out_ += "''";
            openEscape_ = false;
        }
    }

    std::string_view name_;
    std::string out_;
    bool openEscape_ = false; // a $'...' piece is open
    bool escaping_ = false;   // the character being written is escaped
    bool singleQuote_ = false;
    bool allDoubleQuotable_ = true;
};

} // namespace

std::string ResultLineName(std::string_view name) {
    return EscapedName(name.substr(0, name.find('\0')));
}

std::string MessageName(std::string_view name) {
    return TShellQuoting(name.substr(0, name.find('\0'))).Quoted();
}
