/*
 * Holds a stop request that lasts no longer than its TRun.
 */
#include "tasks/stop_request.h"

bool TStopRequest::Request() {
    if (!running_)
        return false;
    requested_ = true;
    return true;
}

void TStopRequest::ThrowIfRequested() const {
    // The flag stays set, so later checks in this run throw too.
    if (requested_)
        throw EStopped();
}

TStopRequest::TRun::TRun(TStopRequest& request) : request_(request) {
    request_.running_ = true;
    request_.requested_ = false;
}

TStopRequest::TRun::~TRun() {
    request_.running_ = false;
    request_.requested_ = false;
}
