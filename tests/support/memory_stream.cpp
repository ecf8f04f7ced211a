/*
 * Both reads copy from the current position and then move it on by the bytes they copied;
 * ReadBuffer gives the whole count or throws with the position unmoved, while Read gives what is
 * left, down to 0 at the end.
 */
#include "memory_stream.h"

#include "platform/errors.h"

#include <algorithm>
#include <cstring>

void TMemoryStream::ReadBuffer(void* buffer, std::size_t count) {
    const std::int64_t available = Size() - position_;
    // The sign is tested before the cast, because a negative amount would become a huge unsigned
    // one and pass.
    if (position_ < 0 || available < 0 || static_cast<std::uint64_t>(available) < count)
        throw EReadError();
    if (count > 0)
        std::memcpy(buffer, bytes_.data() + position_, count);
    position_ += static_cast<std::int64_t>(count);
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
    if (position_ < 0)
        throw EReadError();
    // The bytes held, whatever Size() says: a stream may report a size it does not know.
    const std::int64_t available =
        std::max<std::int64_t>(static_cast<std::int64_t>(bytes_.size()) - position_, 0);
    const std::size_t length = std::min(count, static_cast<std::size_t>(available));
    if (length > 0)
        std::memcpy(buffer, bytes_.data() + position_, length);
    position_ += static_cast<std::int64_t>(length);
    return length;
}
