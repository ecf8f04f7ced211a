/*
 * Turns a signature's text into a verdict in a fixed order: parse it, gather the user's keys, pick
 * one by key number, map the signed file, hash it if the signature asks for that, then verify the
 * file and last the trusted comment. A step that fails returns the verdict as filled so far, so a
 * key number or key file name may stand beside a state other than Good. Failures that set no state
 * keep the starting one, NotASignature.
 */
#include "signature/ed25519_check.h"

#include "platform/path_names.h"
#include "signature/ed25519_files.h"

#include <openssl/evp.h>

#include <dirent.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// No public key file is larger; anything larger is not read.
constexpr std::uint64_t kMostEd25519KeyBytes = 4096;

struct TNamedKey {
    std::string fileName;
    TEd25519PublicKey key;
};

std::optional<TEd25519PublicKey> KeyInFile(const std::string& path) {
    const TOpenedFile file(path, kMostEd25519KeyBytes);
    if (!file.Opened())
        return std::nullopt;
    std::string text(file.Size(), '\0');
    // A short read counts as a failure, so a file that shrank after it was opened gives no key.
    if (::pread(file.Descriptor(), text.data(), text.size(), 0) !=
        static_cast<ssize_t>(text.size()))
        return std::nullopt;
    return ReadEd25519PublicKey(text);
}

// Picked files come first, then the folder's ".pub" files in the order the system lists them. A
// folder that cannot be opened adds none, and a file without a readable key is passed over.
std::vector<TNamedKey> UsersKeys(const TSignatureKeys& keys) {
    std::vector<std::string> paths = keys.keyFiles;
    if (const std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir(keys.signifyKeyFolder.c_str()),
                                                         ::closedir);
        folder)
        while (const dirent* item = ::readdir(folder.get()))
            if (std::string_view(item->d_name).ends_with(".pub"))
                paths.push_back(keys.signifyKeyFolder + "/" + item->d_name);
    std::vector<TNamedKey> found;
    for (const std::string& path : paths)
        if (const std::optional<TEd25519PublicKey> key = KeyInFile(path))
            found.push_back({std::string(BareFileName(path)), *key});
    return found;
}

bool Verifies(const TEd25519PublicKey& key, const std::uint8_t* signature, const void* message,
              std::size_t length) {
    const std::unique_ptr<EVP_PKEY, void (*)(EVP_PKEY*)> publicKey(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.key.data(), key.key.size()),
        EVP_PKEY_free);
    const std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(),
                                                                     EVP_MD_CTX_free);
    // No digest is named, since Ed25519 hashes the message itself and takes it in one call.
    return publicKey && context &&
           EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, publicKey.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature, 64,
                            static_cast<const unsigned char*>(message), length) == 1;
}

// The signed file's bytes, mapped rather than read: Ed25519 signs a message whole.
class TMappedFile {
public:
    explicit TMappedFile(const TOpenedFile& file) : size_(file.Size()) {
        // mmap refuses a length of zero, so an empty file gets no mapping; Mapped() still says
        // yes, and Bytes() gives a valid pointer to go with the size of 0.
        if (size_ > 0) {
            void* at = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file.Descriptor(), 0);
            bytes_ = at == MAP_FAILED ? nullptr : at;
        }
    }
    ~TMappedFile() {
        if (bytes_ != nullptr)
            ::munmap(bytes_, size_);
    }
    // A copy would unmap the same bytes a second time.
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;
    bool Mapped() const { return size_ == 0 || bytes_ != nullptr; }
    const void* Bytes() const { return bytes_ != nullptr ? bytes_ : ""; }
    std::size_t Size() const { return size_; }

private:
    std::size_t size_;
    void* bytes_ = nullptr;
};

} // namespace

TSignatureVerdict CheckEd25519Signature(std::string_view signatureText,
                                        const TOpenedFile& signedFile, const TSignatureKeys& keys) {
    TSignatureVerdict verdict;
    const std::optional<TEd25519Signature> signature = ReadEd25519Signature(signatureText);
    if (!signature)
        return verdict; // NotASignature
    verdict.key = KeyNumberText(signature->number);
    const std::vector<TNamedKey> known = UsersKeys(keys);
    const TNamedKey* key = nullptr;
    // The loop runs to the end, so of two keys with one number the later wins, an installed key
    // over a picked one. key points into known, which must stay unchanged while key is used.
    for (const TNamedKey& candidate : known)
        if (candidate.key.number == signature->number)
            key = &candidate;
    if (key == nullptr) {
        verdict.state = TSignatureState::UnknownKey;
        return verdict;
    }
    verdict.keyFile = key->fileName;
    const TMappedFile file(signedFile);
    if (!file.Mapped()) {
        verdict.state = TSignatureState::Unreadable;
        verdict.detail = "the signed file cannot be read";
        return verdict;
    }
    // Declared at this level because signedBytes may point into it until the file's signature is
    // checked.
    std::vector<std::uint8_t> hash;
    const void* signedBytes = file.Bytes();
    std::size_t signedLength = file.Size();
    if (signature->prehashed) {
        hash.resize(EVP_MAX_MD_SIZE);
        unsigned int length = 0;
        if (EVP_Digest(file.Bytes(), file.Size(), hash.data(), &length, EVP_blake2b512(),
                       nullptr) != 1)
            return verdict;
        signedBytes = hash.data();
        signedLength = length;
    }
    if (!Verifies(key->key, signature->signature.data(), signedBytes, signedLength)) {
        verdict.state = TSignatureState::Bad;
        return verdict;
    }
    // minisign's trusted comment is signed too; a signature whose comment was changed is
    // a changed signature.
    if (signature->trustedComment) {
        // The first signature's 64 bytes precede the text, which ties the comment to this
        // signature: a 20-byte comment makes an 84-byte message.
        std::vector<std::uint8_t> signedComment(signature->signature.begin(),
                                                signature->signature.end());
        signedComment.insert(signedComment.end(), signature->trustedComment->begin(),
                             signature->trustedComment->end());
        if (!Verifies(key->key, signature->commentSignature.data(), signedComment.data(),
                      signedComment.size()))
            return verdict; // NotASignature: the signature file itself was changed
    }
    verdict.state = TSignatureState::Good;
    return verdict;
}
