#pragma once
// Saving entry lines as a checksum list.

#include <string>
#include <vector>

// The bytes of a checksum list: every line followed by CR LF, the last one included,
// and nothing else (no header, no comment, no byte-order mark).
std::string ListFileText(const std::vector<std::string>& lines);

// Writes ListFileText(lines) to path in one piece, as WriteFileAtomically does. Failures
// are "Cannot create file <path>" or "Stream write error" (followed by what became of an
// earlier file of that name, which is kept whole).
void WriteListFile(const std::string& path, const std::vector<std::string>& lines);
