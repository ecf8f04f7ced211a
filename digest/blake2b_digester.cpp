// BLAKE2b of the lengths other than 512 bits, from the reference BLAKE2 library (libb2):
// the OpenSSL this program is built with gives BLAKE2b-512 only, and BLAKE2b of another
// length is no cut of it, since the length is part of what is hashed.
#include "digest/digester_kinds.h"

#include <blake2.h>

#include <stdexcept>
#include <string>

namespace {

class TBLAKE2bDigester final : public TDigester {
public:
    explicit TBLAKE2bDigester(TChecksumAlgorithm algorithm) : TDigester(algorithm) { Start(); }

    void Start() override { Check(blake2b_init(&state_, DigestLength())); }
    void Update(const void* data, std::size_t length) override {
        Check(blake2b_update(&state_, static_cast<const std::uint8_t*>(data), length));
    }
    void Finish(std::uint8_t* digest) override {
        Check(blake2b_final(&state_, digest, DigestLength()));
    }

private:
    void Check(int result) const {
        if (result != 0)
            throw std::runtime_error("libb2 failed to compute " + std::string(Name()));
    }

    blake2b_state state_;
};

} // namespace

std::unique_ptr<TDigester> MakeBLAKE2bDigester(TChecksumAlgorithm algorithm) {
    return std::make_unique<TBLAKE2bDigester>(algorithm);
}
