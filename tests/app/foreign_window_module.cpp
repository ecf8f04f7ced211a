// A window module that is not the program's: the tests put it where a program must not
// load a module from, and it says so when it runs.
#include <cstdio>

extern "C" int MksumwWindowMain(int, char**) {
    std::puts("the foreign module ran");
    return 0;
}
