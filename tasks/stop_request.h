#pragma once
// The user's request to stop the running task (Esc in the main window). The task looks
// at it between files, the digest between chunks. Only a running task can be asked to
// stop: a request while none runs is refused and forgotten, and every run starts
// without one.

#include "digest/hash_stop.h"

class TStopRequest final : public THashStop {
public:
    // Asks the running task to stop; returns false, changing nothing, when none runs.
    bool Request();
    bool StopRequested() const override { return requested_; }
    // Throws EStopped when a stop was requested.
    void ThrowIfRequested() const;

    // A task's run, from its construction to its destruction.
    class TRun {
    public:
        explicit TRun(TStopRequest& request);
        ~TRun();
        TRun(const TRun&) = delete;
        TRun& operator=(const TRun&) = delete;

    private:
        TStopRequest& request_;
    };

private:
    bool running_ = false;
    bool requested_ = false;
};
