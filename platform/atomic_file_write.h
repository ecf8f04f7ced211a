#pragma once
// Writing a whole file so that a failure never leaves a cut-short file in place of a
// good one: the bytes go to a new file in the same folder, which replaces the target
// only once every byte is on disk.

#include <string>
#include <string_view>

// Creates the file at path, or replaces an existing one, holding exactly bytes.
// Throws EFCreateError(path) when the file cannot be created or replaced (a missing
// or read-only folder, a read-only file, a folder of that name) and EWriteError when
// the bytes cannot all be written (a full disk); in both cases an earlier file of
// that name stays as it was. A replaced file keeps its permissions; a symbolic link
// is written through.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
