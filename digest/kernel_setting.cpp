/*
 * Reads a kernel's environment variable and writes the stderr notes for values that KernelNamedBy
 * cannot follow, leaving the fallback to its caller.
 */
#include "digest/kernel_setting.h"

#include <cstdio>
#include <cstdlib>

const char* KernelSetting(const char* variable) {
    return std::getenv(variable);
}

void NoteKernelCannotRun(const char* variable, const char* setting) {
    std::fprintf(stderr, "%s=%s: this processor cannot run that kernel\n", variable, setting);
}

void NoteUnknownKernel(const char* variable, const char* setting, const char* choices) {
    std::fprintf(stderr, "%s=%s: unknown kernel (%s)\n", variable, setting, choices);
}
