#include "gui/main_window/picked_file_names.h"

#include "gui/text/file_name_bytes.h"

#include <QLineEdit>

void TPickedFileNames::Show(QLineEdit* box, const std::string& bytes) {
    const QString shown = DecodedFileName(bytes);
    // Kept before the text is set: setting it runs the box's change handler.
    picked_[box] = {shown, bytes};
    box->setText(shown);
    box->end(false);
}

std::string TPickedFileNames::Bytes(const QLineEdit* box) const {
    const QString text = box->text();
    const auto picked = picked_.find(box);
    if (picked != picked_.end() && picked->second.shown == text)
        return picked->second.bytes;
    return FileNameBytes(text);
}
