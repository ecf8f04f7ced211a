/*
 * Asks the Linux scheduler for SCHED_IDLE; on other systems it reports false.
 */
#include "platform/idle_priority.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

bool RunThisThreadWhenIdle() {
#if defined(__linux__)
    // SCHED_IDLE requires static priority 0.
    const sched_param none{};
    return ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &none) == 0;
#else
    return false;
#endif
}
