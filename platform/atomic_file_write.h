#pragma once
// Writing a whole file so that a failure never leaves a cut-short file in place of a
// good one: the bytes go to a new file in the same folder, which replaces the target
// only once every byte is on disk, and its folder is synced after the replacing. Where
// that would change what the target is, the target is written in place instead, which is
// not atomic against a kill, but puts the old bytes back when a write fails. A save that
// replaced its target also removes what killed saves of the same target left beside it
// (save_leftovers.h).

#include <string>
#include <string_view>

// Creates the file at path, or replaces an existing one, holding exactly bytes.
// Throws EFCreateError(path) when the file cannot be created or replaced (a missing
// or read-only folder, a read-only file, a folder of that name, a file written in place
// that may not be read) and EWriteError when the bytes cannot all be written (a full
// disk); in both cases an earlier file of that name stays as it was. Should a file
// written in place fail to take its old bytes back as well, the EWriteError says so.
// A replaced file keeps its owner, group and permissions. It is written in place when
// it has more than one name (hard links), when its folder takes no new file, or when
// the new file may not get its owner and group. A symbolic link is written through,
// also when its target does not exist yet; in a folder like /tmp only a link of our
// own or of the folder's owner is followed.
void WriteFileAtomically(const std::string& path, std::string_view bytes);
