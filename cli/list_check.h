#pragma once
// Verifies one list in the terminal mode: a result line per entry on out, in list order,
// messages and the closing warnings on err, as `md5sum -c` writes them.

#include "checksum_list/coreutils_line.h"
#include "cli/check_options.h"

#include <cstdio>
#include <string>

// list: a path, or "-" for standard input; "/dev/stdin" and "/dev/fd/N" are read from
// that descriptor, and their names are looked up in the current folder. lines: how the
// lists of this run were read so far (coreutils keeps that from list to list). True when the list
// passed: it had at least one checksum line, every listed file was read and matched (missing ones
// aside with ignoreMissing, as long as one file was verified), and with strict no line was
// improperly formatted.
bool CheckList(const std::string& list, const TCheckOptions& options, TCoreutilsLines& lines,
               std::FILE* out, std::FILE* err);
