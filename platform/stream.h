#pragma once
// A readable stream of bytes with a size and a position, both 64-bit.

#include <cstddef>
#include <cstdint>

class TStream {
public:
    virtual ~TStream() = default;
    virtual std::int64_t Size() = 0;
    virtual std::int64_t Position() = 0;
    virtual void SetPosition(std::int64_t position) = 0;
    // Reads exactly count bytes or throws EReadError.
    virtual void ReadBuffer(void* buffer, std::size_t count) = 0;
    // Reads what comes next, up to count bytes, and returns how many came: 0 at the end.
    // Throws EReadError when reading fails.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
};
