/*
 * Copies bytes out of memory and moves the position on, all or nothing.
 */
#include "platform/memory_stream.h"

#include "platform/errors.h"

#include <cstring>

void TMemoryStream::ReadBuffer(void* buffer, std::size_t count) {
    const std::int64_t available = Size() - position_;
    // The sign is tested first, since a negative available would turn huge when cast.
    if (position_ < 0 || available < 0 || static_cast<std::uint64_t>(available) < count)
        throw EReadError();
    if (count > 0)
        std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += static_cast<std::int64_t>(count);
}
