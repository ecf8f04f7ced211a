#pragma once
// The "Compare from MD5 File" tab for its tests: lists verified from the test's folder,
// the rows as a user meets them (the caption, and the words that the tooltip and the
// accessible description give), the status text and the idle window after a run.

#include "program_fixture.h"

#include <QString>

#include <ostream>
#include <string>
#include <vector>

struct TRowSeen {
    QString caption;
    QString words; // "OK", "File not found", ...
    bool operator==(const TRowSeen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TRowSeen& row);

class TVerifyTabFixture : public TProgramFixture {
protected:
    std::vector<TRowSeen> Rows() const;
    QString Status() const;
    // The bytes of the path of name in the test's folder.
    std::string Path(const QString& name) const;
    // Verifies the list of that name in the test's folder.
    void VerifyFile(const QString& name);
    // Verifies a list with these bytes, kept in the test's folder as list.md5.
    void Verify(const std::string& listBytes);
    // The tab is usable again: enabled, its bar hidden, the normal pointer.
};
