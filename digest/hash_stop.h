#pragma once
// Lets the caller of HashStream end it early: a long digest looks at the request before
// every chunk, so it ends within one chunk of reading once it is asked to.

#include <stdexcept>

class THashStop {
public:
    virtual bool StopRequested() const = 0;

protected:
    ~THashStop() = default;
};

// For work that runs to its end.
class TNeverStop final : public THashStop {
public:
    bool StopRequested() const override { return false; }
};

// Work that ended because a stop was requested; not a failure, so nobody reports it.
class EStopped : public std::runtime_error {
public:
    EStopped() : std::runtime_error("Stopped") {}
};
