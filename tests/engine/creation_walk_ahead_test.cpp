// The walk of a new list's files on a thread of its own: what it gives and in what order,
// the error that ends it in its place, how much it holds ahead, and its stop.
#include "engine/creation_walk_ahead.h"

#include "platform/errors.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A file or failure as a line: "path|name|open/to open/unread: reason|skipped".
std::string Described(const TCreationWalk::TFile& file) {
    const std::string state = file.stream     ? "open"
                              : file.ToOpen() ? "to open"
                                              : "unread: " + file.unreadReason;
    return file.path + "|" + file.name + "|" + state + "|" + std::to_string(file.skipped);
}

std::string Described(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return std::string("failed: ") + error.what();
    }
}

class CreationWalkAhead : public TScratchFolderTest {
protected:
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    // Everything the walk ahead gives, taken as it comes; each take holds at most held.
    std::vector<std::string> Walked(const std::vector<std::string>& items, bool goOn,
                                    std::size_t held) {
        TCreationWalkAhead walk(items, false, goOn, held);
        std::vector<std::string> walked;
        std::deque<TCreationWalkAhead::TStep> steps;
        for (bool more = true; more;) {
            more = walk.Take(steps, 1000ms);
            EXPECT_LE(steps.size(), held);
            for (const TCreationWalkAhead::TStep& step : steps) {
                walked.push_back(step.failure ? Described(step.failure) : Described(step.file));
                if (step.file.stream)
                    walk.Release();
            }
            steps.clear();
        }
        walked.push_back("skipped " + std::to_string(walk.Skipped()) + ", first folder " +
                         walk.FirstFolderName());
        return walked;
    }

    // The same from the walk itself, one file at a time.
    std::vector<std::string> WalkedHere(const std::vector<std::string>& items, bool goOn) {
        TCreationWalk walk(items, false, goOn);
        std::vector<std::string> walked;
        try {
            while (std::optional<TCreationWalk::TFile> file = walk.Next())
                walked.push_back(Described(*file));
        } catch (const std::exception&) {
            walked.push_back(Described(std::current_exception()));
        }
        walked.push_back("skipped " + std::to_string(walk.Skipped()) + ", first folder " +
                         walk.FirstFolderName());
        return walked;
    }
};

// Picked files, folders with files and subfolders, a FIFO, names that do not exist: all
// in the walk's own order and words, whatever it holds ahead.
TEST_F(CreationWalkAhead, GivesWhatTheWalkGivesInItsOrder) {
    for (int k = 0; k < 300; ++k)
        Write("tree/d" + std::to_string(k % 7) + "/f" + std::to_string(k), "x");
    Write("a.txt", "a");
    Write("b.txt", "b");
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    const std::vector<std::string> items = {PathOf("a.txt"), PathOf("tree"), PathOf("fifo"),
                                            PathOf("missing"), PathOf("b.txt")};
    const std::vector<std::string> expected = WalkedHere(items, true);
    ASSERT_EQ(expected.size(), 2u + 300 + 1 + 1);
    for (const std::size_t held : {1u, 3u, 256u}) {
        SCOPED_TRACE(held);
        EXPECT_EQ(Walked(items, true, held), expected);
    }
}

// The files the walk opened stay few until they are released, whatever it holds of the
// others.
TEST_F(CreationWalkAhead, HoldsFewOpenedFilesUntilTheyAreReleased) {
    std::vector<std::string> items;
    for (int k = 0; k < 12; ++k) {
        items.push_back(Write("f" + std::to_string(k), "x"));
        items.push_back(PathOf("gone" + std::to_string(k))); // given unread, never opened
    }
    TCreationWalkAhead walk(items, false, true, 3);
    std::deque<TCreationWalkAhead::TStep> steps;
    const auto opened = [&] {
        return std::count_if(steps.begin(), steps.end(), [](const TCreationWalkAhead::TStep& step) {
            return step.file.stream != nullptr;
        });
    };
    while (opened() < 3)
        ASSERT_TRUE(walk.Take(steps, 1000ms));
    // Nothing more comes while the three are held: at most the unread name after them.
    walk.Take(steps, 10ms);
    EXPECT_EQ(opened(), 3);
    EXPECT_LE(steps.size(), 6u);
    walk.Release();
    while (opened() < 4)
        ASSERT_TRUE(walk.Take(steps, 1000ms));
}

// Picked files end the walk at the first that cannot be opened, after the files before it.
TEST_F(CreationWalkAhead, EndsAtTheErrorThatEndsTheWalk) {
    std::vector<std::string> items;
    for (int k = 0; k < 50; ++k)
        items.push_back(Write("f" + std::to_string(k), "x"));
    items.insert(items.begin() + 20, PathOf("missing"));
    const std::vector<std::string> walked = Walked(items, false, 4);
    ASSERT_EQ(walked.size(), 20u + 1 + 1);
    EXPECT_EQ(walked[19], PathOf("f19") + "|f19|open|0");
    EXPECT_EQ(walked[20], "failed: Cannot open file " + PathOf("missing"));
    EXPECT_EQ(walked, WalkedHere(items, false));
}

// A stop drops what the walk held and ends it, also while it waits for room.
TEST_F(CreationWalkAhead, StopsAtOnce) {
    std::vector<std::string> items;
    for (int k = 0; k < 100; ++k)
        items.push_back(Write("f" + std::to_string(k), "x"));
    TCreationWalkAhead walk(items, false, false, 2);
    std::deque<TCreationWalkAhead::TStep> steps;
    ASSERT_TRUE(walk.Take(steps, 1000ms));
    ASSERT_FALSE(steps.empty());
    walk.Stop();
    steps.clear();
    EXPECT_FALSE(walk.Take(steps, 1000ms));
    EXPECT_TRUE(steps.empty());
} // and the walk, waiting for room, lets itself be joined

} // namespace
