#pragma once
// A stream over bytes held in memory, for the tests of what reads streams.

#include "platform/stream.h"

#include <string>

class TMemoryStream : public TStream {
public:
    explicit TMemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
    std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }
    std::int64_t Position() override { return position_; }
    void SetPosition(std::int64_t position) override { position_ = position; }
    void ReadBuffer(void* buffer, std::size_t count) override;
    std::size_t Read(void* buffer, std::size_t count) override;

protected:
    std::string bytes_;
    std::int64_t position_ = 0;
};
