#pragma once
// The temporary files a save writes before it replaces its target, and the removal of
// those that a killed save left behind. A temporary is named after its target and stays
// locked by the process that writes it from before its first byte until it has replaced
// the target or been removed; one that is not empty and that nobody holds locked is a
// leftover of a save that can no longer finish.

#include <string>
#include <string_view>

// The start of the name of every temporary beside the target named targetName (its bare
// name); the rest of the name is eight letters or digits of chance.
std::string SaveTemporaryPrefix(std::string_view targetName);

// Removes, from target's folder, the leftovers of earlier saves of target: regular files of
// the running user, with one name, that name exactly the prefix above and eight letters or
// digits, not empty, and not locked by a save still running. Anything it cannot look at
// is left alone, and nothing is reported: the save that calls it has already succeeded.
void RemoveSaveLeftovers(const std::string& target);
