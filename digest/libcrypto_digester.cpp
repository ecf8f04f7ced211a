// SHA-1, SHA-2 and BLAKE2b from OpenSSL's libcrypto, through its EVP interface, which
// uses the processor's SHA instructions and vector units where it has them.
#include "digest/digester_kinds.h"

#include <openssl/evp.h>

#include <stdexcept>
#include <string>

namespace {

const char* LibcryptoName(TChecksumAlgorithm algorithm) {
    switch (algorithm.kind) {
    case TAlgorithmKind::SHA1:
        return "SHA1";
    case TAlgorithmKind::SHA224:
        return "SHA2-224";
    case TAlgorithmKind::SHA256:
        return "SHA2-256";
    case TAlgorithmKind::SHA384:
        return "SHA2-384";
    case TAlgorithmKind::SHA512:
        return "SHA2-512";
    case TAlgorithmKind::BLAKE2b: // 512 bits only
        return "BLAKE2B-512";
    default:
        return "";
    }
}

// Fetched once for each algorithm and kept for the process: a fetch looks the algorithm
// up in libcrypto's providers, which costs more than hashing a small file.
const EVP_MD* Fetched(TChecksumAlgorithm algorithm) {
    struct TFetched {
        EVP_MD* methods[static_cast<std::size_t>(TAlgorithmKind::CRC32) + 1]{};
        TFetched() {
            for (TChecksumAlgorithm each : kChecksumAlgorithms)
                if (*LibcryptoName(each) != '\0')
                    methods[static_cast<std::size_t>(each.kind)] =
                        EVP_MD_fetch(nullptr, LibcryptoName(each), nullptr);
        }
        ~TFetched() {
            for (EVP_MD* method : methods)
                EVP_MD_free(method);
        }
    };
    static const TFetched fetched;
    const EVP_MD* method = fetched.methods[static_cast<std::size_t>(algorithm.kind)];
    if (method == nullptr)
        throw std::runtime_error("libcrypto offers no " + std::string(AlgorithmName(algorithm)));
    return method;
}

class TLibcryptoDigester final : public TDigester {
public:
    explicit TLibcryptoDigester(TChecksumAlgorithm algorithm)
        : TDigester(algorithm), method_(Fetched(algorithm)), context_(EVP_MD_CTX_new()) {
        if (context_ == nullptr)
            throw std::bad_alloc();
        Start();
    }
    ~TLibcryptoDigester() override { EVP_MD_CTX_free(context_); }
    TLibcryptoDigester(const TLibcryptoDigester&) = delete;
    TLibcryptoDigester& operator=(const TLibcryptoDigester&) = delete;

    void Start() override { Check(EVP_DigestInit_ex2(context_, method_, nullptr)); }
    void Update(const void* data, std::size_t length) override {
        Check(EVP_DigestUpdate(context_, data, length));
    }
    void Finish(std::uint8_t* digest) override {
        unsigned int length = 0;
        Check(EVP_DigestFinal_ex(context_, digest, &length));
    }

private:
    void Check(int result) const {
        if (result != 1)
            throw std::runtime_error("libcrypto failed to compute " + std::string(Name()));
    }

    const EVP_MD* method_;
    EVP_MD_CTX* context_;
};

} // namespace

std::unique_ptr<TDigester> MakeLibcryptoDigester(TChecksumAlgorithm algorithm) {
    return std::make_unique<TLibcryptoDigester>(algorithm);
}
