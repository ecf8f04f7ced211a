/*
 * Names the kind of a skipped entry from its mode and gathers such entries up to a limit.
 */
#include "platform/passed_over.h"

#include <sys/stat.h>

const char* WhyPassedOver(mode_t mode) {
    if (S_ISLNK(mode))
        return "symbolic link";
    if (S_ISFIFO(mode))
        return "FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "device";
    if (S_ISSOCK(mode))
        return "socket";
    return "not a regular file";
}

// Once kept is full, further items are dropped silently.
void KeepPassedOver(std::vector<TPassedOver>& kept, TPassedOver item) {
    if (kept.size() < kPassedOverNamed)
        kept.push_back(std::move(item));
}
