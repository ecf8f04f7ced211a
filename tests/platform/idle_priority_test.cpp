// Only the calling thread is put at the lowest priority: the other threads of the process,
// the window's among them, keep theirs.
#include "platform/idle_priority.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <thread>

namespace {

int PolicyOf(pthread_t thread) {
    int policy = -1;
    sched_param param{};
    EXPECT_EQ(::pthread_getschedparam(thread, &policy, &param), 0);
    return policy;
}

} // namespace

TEST(IdlePriority, LowersTheCallingThreadOnly) {
    const int before = PolicyOf(::pthread_self());
    int inThread = -1;
    std::thread idle([&] {
        ASSERT_TRUE(RunThisThreadWhenIdle());
        inThread = PolicyOf(::pthread_self());
    });
    idle.join();
    EXPECT_EQ(inThread, SCHED_IDLE);
    EXPECT_EQ(PolicyOf(::pthread_self()), before);
    // A thread started afterwards gets the process's usual priority.
    int later = -1;
    std::thread after([&] { later = PolicyOf(::pthread_self()); });
    after.join();
    EXPECT_EQ(later, before);
}
