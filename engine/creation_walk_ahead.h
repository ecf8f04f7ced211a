#pragma once
// Walks a new list's files (TCreationWalk) on a thread of its own, ahead of the run that
// takes them, so that reading folders and making names never holds up the thread that
// takes the lines. At most a fixed number of files wait to be taken, and picked files,
// which the walk opens, are opened only while few of them are held: their descriptors must
// stay few however many entries the run holds.

#include "checksum_list/creation_walk.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TCreationWalkAhead {
public:
    // What the walk gave, in its order: a file, or the error that ended it.
    struct TStep {
        TCreationWalk::TFile file;
        std::exception_ptr failure;
    };

    // items, fullPaths, goOn: as TCreationWalk takes them; at most held steps wait, and at
    // most held files the walk opened are held, waiting or taken and not yet released.
    TCreationWalkAhead(std::vector<std::string> items, bool fullPaths, bool goOn, std::size_t held);
    ~TCreationWalkAhead();
    TCreationWalkAhead(const TCreationWalkAhead&) = delete;
    TCreationWalkAhead& operator=(const TCreationWalkAhead&) = delete;

    // Moves the steps waiting to the end of out, waiting at most wait for the first.
    // Returns false once the walk has ended and every step was taken, or it was stopped.
    bool Take(std::deque<TStep>& out, std::chrono::milliseconds wait);

    // As TCreationWalk tells them: once Take returned false, at the walk's end.
    int Skipped() const;
    std::vector<TPassedOver> PassedOver() const;
    std::string FirstFolderName() const;

    // A file the walk opened, taken before, is no longer held.
    void Release();

    // Ends the walk at its next file; the steps not yet taken are dropped.
    void Stop();

private:
    void Walk(TCreationWalk walk);
    // Holds step once there is room for it; false when the walk is to stop.
    bool Hold(TStep step, const TCreationWalk& walk);

    const std::size_t held_;
    mutable std::mutex mutex_;
    std::condition_variable stepHeld_;  // for Take
    std::condition_variable stepTaken_; // for the walk, when it has no room
    std::deque<TStep> steps_;
    std::size_t openHeld_ = 0; // files the walk opened, waiting or taken, not released
    bool ended_ = false;
    bool stopping_ = false;
    int skipped_ = 0;
    std::vector<TPassedOver> passedOver_;
    std::string firstFolderName_;
    std::thread thread_;
};
