#pragma once
// The text inside a clearsigned message, as OpenPGP writes it (RFC 4880, section 7):
// "-----BEGIN PGP SIGNED MESSAGE-----", armour headers ("Hash: SHA256") up to an empty
// line, the signed text, whose lines that begin with "-" are written after "- ", and the
// signature from "-----BEGIN PGP SIGNATURE-----" to "-----END PGP SIGNATURE-----".
// Only a message whose first line is the first of those is read so; any other text is
// text throughout. The signature covers each line without the blanks at its end, so
// those are not part of the text: whoever adds them would change what is read without
// breaking the signature. Nothing after the signature's end belongs to the text.

#include <cstddef>
#include <string_view>

enum class TClearsignedLineKind {
    Text,   // a line of the text
    Armour, // a line of the armour around it: no text
    End,    // the signature has ended: no more text follows
};

struct TClearsignedLine {
    TClearsignedLineKind kind = TClearsignedLineKind::Text;
    std::size_t dropFront = 0; // Text: bytes of a dash escape before it
    std::size_t dropBack = 0;  // Text: blanks at its end that the signature leaves out
};

class TClearsignedText {
public:
    // Takes the next line of the file, without its line end (of a line longer than the
    // reader keeps, its start followed by its end).
    TClearsignedLine Take(std::string_view line);

private:
    enum class TPlace { Start, Plain, Headers, Text, Signature, After };
    TPlace place_ = TPlace::Start;
};
