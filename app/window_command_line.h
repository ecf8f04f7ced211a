#pragma once
// The window's command line:
//   MKSUMW [[--] LIST]            verify LIST on the "Compare from MD5 File" tab
//   MKSUMW --compare [--] FILE    take FILE into the first box, as if picked
//   MKSUMW --create [--] PATH...  list the files and folders, as if dropped on "Create MD5"
// A first argument that is none of these options names a list, and the arguments after a
// list are left alone. After --compare and --create, "--" ends the options, so that a name
// may begin with "-".

#include "gui/main_window/window_start.h"

#include <string>
#include <vector>

// How many of the arguments (the program's name included) the window toolkit may read
// for options of its own (-style, -platform): those before the first of the window's own
// options. A name after them is never taken for one of the toolkit's.
int ToolkitArgumentCount(int argc, const char* const* argv);

struct TWindowCommandLine {
    TWindowStart start;
    std::string usageError; // what was wrong, without the program's name; empty when fine
};

// arguments: those after the program's name that the toolkit left. The file and the items
// become absolute paths, from the current folder; the list stays as named.
TWindowCommandLine ReadWindowCommandLine(const std::vector<std::string>& arguments);
