#pragma once
// Saving entry lines as an MD5 file.

#include <string>
#include <vector>

// The bytes of an MD5 file: every line followed by CR LF, the last one included,
// and nothing else (no header, no comment, no byte-order mark).
std::string MD5FileText(const std::vector<std::string>& lines);

// Writes MD5FileText(lines) to path in one piece, as WriteFileAtomically does. Failures
// are "Cannot create file <path>" or "Stream write error"; an earlier file of that name
// is kept whole unless it had to be written in place.
void WriteMD5File(const std::string& path, const std::vector<std::string>& lines);
