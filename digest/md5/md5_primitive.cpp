/*
 * Cuts input of any length into 64-byte blocks for the kernel in force. MD5Init must come first,
 * then updates in any number, then MD5Final, which pads through MD5Update itself. The bit count
 * also gives the fill level of the in buffer, so no separate length is kept.
 */
#include "digest/md5/md5_primitive.h"

#include "digest/md5/md5_kernels.h"

#include <cstring>

namespace {

std::uint64_t BitCount(const MD5_CTX* context) {
    return (static_cast<std::uint64_t>(context->i[1]) << 32) | context->i[0];
}

void SetBitCount(MD5_CTX* context, std::uint64_t bits) {
    context->i[0] = static_cast<std::uint32_t>(bits);
    context->i[1] = static_cast<std::uint32_t>(bits >> 32);
}

} // namespace

void MD5Init(MD5_CTX* context) {
    std::memset(context, 0, sizeof *context);
    context->buf[0] = 0x67452301;
    context->buf[1] = 0xefcdab89;
    context->buf[2] = 0x98badcfe;
    context->buf[3] = 0x10325476;
}

void MD5Update(MD5_CTX* context, const void* data, std::size_t length) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    const TMD5Compress compress = ActiveMD5Compress();
    const std::uint64_t bits = BitCount(context);
    std::size_t filled = static_cast<std::size_t>((bits >> 3) & 63);
    SetBitCount(context, bits + (static_cast<std::uint64_t>(length) << 3));
    // Leaving here means data may be null when length is 0.
    if (length == 0)
        return;

    if (filled > 0) {
        const std::size_t take = length < 64 - filled ? length : 64 - filled;
        std::memcpy(context->in + filled, bytes, take);
        bytes += take;
        length -= take;
        filled += take;
        if (filled < 64)
            return;
        compress(context->buf, context->in, 1);
    }
    compress(context->buf, bytes, length / 64);
    bytes += length / 64 * 64;
    length %= 64;
    if (length > 0)
        std::memcpy(context->in, bytes, length);
}

void MD5Final(MD5_CTX* context) {
    // Taken before the padding goes in, since MD5Update adds the padding to the count.
    const std::uint64_t bits = BitCount(context);
    std::uint8_t padding[72] = {0x80};
    const std::size_t filled = static_cast<std::size_t>((bits >> 3) & 63);
    // With 55 bytes filled, 1 padding byte and the 8 length bytes end the block at 64; with 56 it
    // takes 64 + 8, ending at 128. That is the longest case and fills the array exactly.
    const std::size_t padLength = filled < 56 ? 56 - filled : 120 - filled;
    for (int k = 0; k < 8; ++k)
        padding[padLength + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    MD5Update(context, padding, padLength + 8);
    for (int k = 0; k < 16; ++k)
        context->digest[k] = static_cast<std::uint8_t>(context->buf[k / 4] >> (8 * (k % 4)));
}
