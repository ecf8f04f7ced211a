#pragma once
// The program with its window: everything but the terminal mode. It lives in a module
// of its own that the program entry loads only when the window is wanted, so that the
// terminal mode starts without loading the window toolkit.

extern "C" int MksumwWindowMain(int argc, char** argv);
