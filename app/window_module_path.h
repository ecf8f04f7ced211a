#pragma once
// Where the program finds the window's module. Only where neither the current folder nor
// another user can put a module of their own: a module there would run with the rights
// of whoever starts the program, root included.

#include <string>

struct TWindowModulePath {
    std::string path;    // the module to load; empty when none may be loaded
    std::string refusal; // otherwise why, in words
};

// programPath: the running program's own full path, empty when the system does not tell.
// The module is the build tree's or the installed one when the program runs from there,
// or when it does not know its path and no one but root and the user may change that
// module; beside any other program's path, it is the module at the same place relative
// to it, when no folder on the way to it is writable by others.
TWindowModulePath WindowModulePath(const std::string& programPath);
