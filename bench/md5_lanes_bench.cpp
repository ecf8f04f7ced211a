// Aggregate MD5 throughput of each multi-buffer lane kernel against the single-stream
// kernels, on messages held in memory: many messages of 4 KiB, of 64 KiB and of 1 MiB,
// fed in 64 KiB pieces as a reading thread would. Each round times every contender once
// with the machine as it is and once beside a busy neighbour (a child process spinning
// on one core); the contenders' order rotates from round to round. Prints the medians of
// wall-clock and processor time, the throughput and the ratio to the single-stream
// kernel the program chooses.
#include "digest/md5/md5_kernel_choice.h"
#include "digest/md5/md5_lane_hasher.h"
#include "digest/md5/md5_primitive.h"
#include "process_cpu_time.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using TMessages = std::vector<std::vector<std::uint8_t>>;

// The largest slice handed to a hasher in one call, for single-stream and lane kernels alike, so
// both see the same feeding pattern.
constexpr std::size_t kPiece = 65536;

// When lanes is true, laneKernel picks the code under test and main ignores kernel, switching to
// the kernel chosen at startup instead.
struct TContender {
    std::string name;
    bool lanes = false;
    TMD5Kernel kernel = TMD5Kernel::Scalar;
    TMD5Lanes laneKernel = TMD5Lanes::Portable;
};

std::uint8_t HashSingle(const TMessages& messages) {
    std::uint8_t sink = 0;
    for (const auto& message : messages) {
        MD5_CTX context;
        MD5Init(&context);
        for (std::size_t at = 0; at < message.size(); at += kPiece)
            MD5Update(&context, message.data() + at, std::min(kPiece, message.size() - at));
        MD5Final(&context);
        // One digest byte of each message goes into the result, so the hashing cannot be dropped
        // as unused work.
        sink ^= context.digest[0];
    }
    return sink;
}

// Keeps the lanes filled from one queue of messages: next is the first message not yet handed out,
// while message[lane] and fed[lane] say which message a lane holds and how many of its bytes it
// has been given.
std::uint8_t HashInLanes(const TMessages& messages, TMD5Lanes kernel) {
    TMD5LaneHasher hasher(kernel);
    std::vector<std::size_t> message(hasher.Width()), fed(hasher.Width());
    std::size_t next = 0;
    std::uint8_t sink = 0;
    auto feed = [&](std::size_t lane) {
        const auto& bytes = messages[message[lane]];
        const std::size_t length = std::min(kPiece, bytes.size() - fed[lane]);
        // The last argument marks the final piece. A 1 MiB message takes 16 pieces, and only the
        // 16th, where 983040 + 65536 equals the size, passes true; a 4 KiB message passes true at
        // once.
        hasher.Feed(lane, bytes.data() + fed[lane], length, fed[lane] + length == bytes.size());
        fed[lane] += length;
    };
    auto start = [&](std::size_t lane) {
        // With the queue used up the lane is left as it is, which lets the loop below run dry.
        if (next == messages.size())
            return;
        message[lane] = next++;
        fed[lane] = 0;
        hasher.Start(lane);
        feed(lane);
    };
    for (std::size_t lane = 0; lane < hasher.Width(); ++lane)
        start(lane);
    for (;;) {
        hasher.Run();
        bool busy = false;
        for (std::size_t lane = 0; lane < hasher.Width(); ++lane) {
            if (hasher.State(lane) == TMD5LaneHasher::TLaneState::Finished) {
                sink ^= hasher.Take(lane)[0];
                start(lane);
            } else if (hasher.State(lane) == TMD5LaneHasher::TLaneState::NeedsBytes) {
                feed(lane);
            }
            // The state is read again after the refill, so a lane that has just begun another
            // message counts as busy. The loop ends only once each lane reports Free.
            busy = busy || hasher.State(lane) != TMD5LaneHasher::TLaneState::Free;
        }
        if (!busy)
            return sink;
    }
}

struct TTimes {
    std::vector<double> wall, cpu;
};

// Takes a copy, since sorting would otherwise reorder the caller's rounds. Seven values give index
// 3, the middle one; six also give index 3, the upper of the two middle ones.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

pid_t StartBusyNeighbour() {
    const pid_t child = fork();
    // The child never leaves this loop. The empty asm counts as a side effect, without which the
    // compiler could assume that the loop ends and remove it.
    if (child == 0)
        for (;;)
            asm volatile("");
    return child;
}

void StopBusyNeighbour(pid_t child) {
    kill(child, SIGKILL);
    // Reaping the child waits until it is really gone, so it cannot run on into the next idle
    // measurement.
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    std::vector<TContender> contenders;
    for (TMD5Kernel kernel : {TMD5Kernel::Scalar, TMD5Kernel::Avx512})
        if (MD5KernelRuns(kernel))
            contenders.push_back({std::string("single ") + MD5KernelName(kernel), false, kernel});
    for (TMD5Lanes lanes : {TMD5Lanes::Portable, TMD5Lanes::Avx2, TMD5Lanes::Avx512})
        if (MD5LanesRun(lanes))
            contenders.push_back(
                {std::string("lanes ") + MD5LanesName(lanes), true, ActiveMD5Kernel(), lanes});
    // Must be spelled exactly as the contender names above, because the medians are looked up by
    // this name.
    const std::string baseline = std::string("single ") + MD5KernelName(ActiveMD5Kernel());
    std::printf("chosen: single-stream %s, lanes %s\n", MD5KernelName(ActiveMD5Kernel()),
                MD5LanesName(ActiveMD5Lanes()));

    std::mt19937 random(1);
    // Read before the rounds start, as UseMD5Kernel changes the active kernel from one contender
    // to the next.
    const TMD5Kernel chosen = ActiveMD5Kernel();
    volatile std::uint8_t sink = 0;
    for (std::size_t size : {std::size_t{4096}, std::size_t{65536}, std::size_t{1} << 20}) {
        // Each size hashes the same 32 MiB: 8192 messages of 4 KiB, 512 of 64 KiB or 32 of 1 MiB.
        const std::size_t total = 32u << 20;
        TMessages messages(total / size, std::vector<std::uint8_t>(size));
        for (auto& message : messages)
            for (auto& byte : message)
                byte = static_cast<std::uint8_t>(random());
        std::map<std::pair<bool, std::string>, TTimes> times;
        for (int round = 0; round < rounds; ++round) {
            for (bool busy : {false, true}) {
                const pid_t neighbour = busy ? StartBusyNeighbour() : 0;
                for (std::size_t k = 0; k < contenders.size(); ++k) {
                    // With three contenders, round 1 runs them in the order 1, 2, 0.
                    const TContender& c = contenders[(k + round) % contenders.size()];
                    UseMD5Kernel(c.lanes ? chosen : c.kernel);
                    const auto start = std::chrono::steady_clock::now();
                    const double cpuStart = ProcessCpuSeconds();
                    sink = sink ^
                           (c.lanes ? HashInLanes(messages, c.laneKernel) : HashSingle(messages));
                    TTimes& t = times[{busy, c.name}];
                    // The processor clock starts after the wall clock and is read before it, so
                    // its span lies inside the wall-clock span. The neighbour's time is not in it,
                    // being another process.
                    t.cpu.push_back(ProcessCpuSeconds() - cpuStart);
                    t.wall.push_back(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                            .count());
                }
                if (busy)
                    StopBusyNeighbour(neighbour);
            }
        }
        for (bool busy : {false, true}) {
            std::printf("\n%zu messages of %zu bytes, %s, median of %d rounds\n", messages.size(),
                        size, busy ? "busy neighbour" : "idle", rounds);
            std::printf("%-16s %9s %9s %9s %12s %12s\n", "kernel", "wall s", "cpu s", "MB/s",
                        "wall ratio", "cpu ratio");
            // Ratios divide by the baseline's median, so below 1 means faster than the
            // single-stream kernel.
            const double baseWall = Median(times[{busy, baseline}].wall);
            const double baseCpu = Median(times[{busy, baseline}].cpu);
            for (const TContender& c : contenders) {
                const double wall = Median(times[{busy, c.name}].wall);
                const double cpu = Median(times[{busy, c.name}].cpu);
                std::printf("%-16s %9.4f %9.4f %9.0f %12.3f %12.3f\n", c.name.c_str(), wall, cpu,
                            static_cast<double>(total) / wall / 1e6, wall / baseWall,
                            cpu / baseCpu);
            }
        }
    }
    UseMD5Kernel(chosen);
    return sink == 0 ? 0 : 0;
}
