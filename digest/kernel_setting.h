#pragma once
// The environment variables that force an MD5 kernel (MKSUMW_MD5_KERNEL for the single
// stream, MKSUMW_MD5_LANES for the lanes): both choosers read theirs once, at the first
// use, follow a value that names a kernel this processor runs, and otherwise keep the
// processor's own choice, with a note on stderr when the value names none they can use.

#include <cstddef>
#include <cstring>
#include <optional>

// The variable's value; nullptr when it is not set.
const char* KernelSetting(const char* variable);

// The notes on stderr for a value that cannot be followed; choices lists the names the
// variable takes, for the reader.
void NoteKernelCannotRun(const char* variable, const char* setting);
void NoteUnknownKernel(const char* variable, const char* setting, const char* choices);

// The kernel among kernels that setting, a value of variable, names and this processor
// runs. Nothing when the setting is nullptr or empty, and, with one of the notes above,
// when it names a kernel that cannot run or no kernel at all.
template <typename TKernel, std::size_t count>
std::optional<TKernel> KernelNamedBy(const char* variable, const char* setting,
                                     const TKernel (&kernels)[count], const char* (*name)(TKernel),
                                     bool (*runs)(TKernel), const char* choices) {
    if (setting == nullptr || *setting == '\0')
        return std::nullopt;
    for (TKernel kernel : kernels) {
        if (std::strcmp(setting, name(kernel)) != 0)
            continue;
        if (runs(kernel))
            return kernel;
        NoteKernelCannotRun(variable, setting);
        return std::nullopt;
    }
    NoteUnknownKernel(variable, setting, choices);
    return std::nullopt;
}
