// CRC-32, as SFV lists give it, from zlib; the digest is the value's four bytes with the
// most significant first, so that its text is the eight digits SFV writes.
#include "digest/digester_kinds.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace {

class TCrc32Digester final : public TDigester {
public:
    TCrc32Digester() : TDigester(TChecksumAlgorithm::CRC32) { Start(); }
    void Start() override { crc_ = ::crc32(0L, Z_NULL, 0); }
    void Update(const void* data, std::size_t length) override {
        // zlib takes at most a uInt's worth at once.
        const auto* bytes = static_cast<const Bytef*>(data);
        while (length > 0) {
            const std::size_t piece = std::min<std::size_t>(length, UINT_MAX);
            crc_ = ::crc32(crc_, bytes, static_cast<uInt>(piece));
            bytes += piece;
            length -= piece;
        }
    }
    void Finish(std::uint8_t* digest) override {
        for (int k = 0; k < 4; ++k)
            digest[k] = static_cast<std::uint8_t>(crc_ >> (24 - 8 * k));
    }

private:
    uLong crc_ = 0;
};

} // namespace

std::unique_ptr<TDigester> MakeCrc32Digester() {
    return std::make_unique<TCrc32Digester>();
}
