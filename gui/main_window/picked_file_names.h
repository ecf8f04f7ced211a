#pragma once
// The bytes of the file names that the edit boxes of the first tab show. A name that is
// not UTF-8 is shown with replacement characters, and that text names no file: a name
// picked or dropped keeps the bytes the file system gave for as long as its box shows
// it. A name typed or changed by the user is its text.

#include <QString>

#include <map>
#include <string>

class QLineEdit;

class TPickedFileNames {
public:
    // Shows the picked file's name in box, with the caret after its end so that the end
    // of the name is in view, and keeps its bytes.
    void Show(QLineEdit* box, const std::string& bytes);
    // The file name that box holds, as bytes.
    std::string Bytes(const QLineEdit* box) const;

private:
    struct TPicked {
        QString shown;
        std::string bytes;
    };
    std::map<const QLineEdit*, TPicked> picked_;
};
