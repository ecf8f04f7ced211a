#pragma once
// The terminal mode: `MKSUMW --check [OPTION]... [LIST]...` verifies lists the way
// `md5sum -c` does, hashing files on every core while the results come in list order;
// `MKSUMW --help` and `MKSUMW --version` print usage and the version. Needs no display
// and starts no window.

#include <cstdio>
#include <string>
#include <vector>

// arguments: everything after the program's name. Returns the exit status.
int RunCheckMode(const std::vector<std::string>& arguments, std::FILE* out = stdout,
                 std::FILE* err = stderr);
