// MD5 behind the common interface: the program's own primitive and kernels.
#include "digest/digester_kinds.h"
#include "digest/md5/md5_primitive.h"

#include <cstring>

namespace {

class TMD5Digester final : public TDigester {
public:
    // Starting here lets a caller go straight to Update; the virtual call is sound because the
    // class is final and context_ needs no earlier setup.
    TMD5Digester() : TDigester(TChecksumAlgorithm::MD5) { Start(); }
    void Start() override { MD5Init(&context_); }
    void Update(const void* data, std::size_t length) override {
        MD5Update(&context_, data, length);
    }
    void Finish(std::uint8_t* digest) override {
        // MD5Final leaves the result inside the context, so it must run before the copy.
        MD5Final(&context_);
        std::memcpy(digest, context_.digest, sizeof context_.digest);
    }

private:
    MD5_CTX context_;
};

} // namespace

std::unique_ptr<TDigester> MakeMD5Digester() {
    return std::make_unique<TMD5Digester>();
}
