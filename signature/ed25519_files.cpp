/*
 * Parses key and signature files line by line: NextLine eats the text from the front, Base64Bytes
 * accepts a line only at the exact decoded length, and the fields are then copied out at fixed
 * offsets. That length check is what keeps the copies inside the decoded bytes, so it must come
 * first. A text that does not fit gives nullopt, never a half-filled result.
 */
#include "signature/ed25519_files.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The next line of text, without its line end (LF or CR LF).
std::string_view NextLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a line end the rest is the last line; later calls then give empty lines, which
    // Base64Bytes refuses.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

// The bytes of one line of base64, when it is exactly that and holds exactly bytes bytes.
std::optional<std::vector<std::uint8_t>> Base64Bytes(std::string_view line, std::size_t bytes) {
    // Four characters give three bytes, less at most two for padding: 74 bytes need 100
    // characters, which decode to 75.
    if (line.empty() || line.size() % 4 != 0 || line.size() / 4 * 3 < bytes ||
        line.size() / 4 * 3 - 2 > bytes)
        return std::nullopt;
    std::vector<std::uint8_t> decoded(line.size() / 4 * 3);
    const int length =
        EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(line.data()),
                        static_cast<int>(line.size()));
    // EVP_DecodeBlock counts padding as decoded zero bytes, so it is taken off: 75 - 1 = 74.
    const auto padding =
        static_cast<std::size_t>(std::ranges::count(line.substr(line.size() - 2), '='));
    if (length < 0 || static_cast<std::size_t>(length) - padding != bytes)
        return std::nullopt;
    decoded.resize(bytes);
    return decoded;
}

template <std::size_t N>
void CopyInto(std::array<std::uint8_t, N>& into, const std::uint8_t* from) {
    std::memcpy(into.data(), from, N);
}

} // namespace

std::optional<TEd25519PublicKey> ReadEd25519PublicKey(std::string_view text) {
    std::string_view line = NextLine(text);
    // The comment line may be missing here, while a signature must have it.
    if (line.starts_with(kUntrustedComment))
        line = NextLine(text);
    const auto bytes = Base64Bytes(line, 2 + 8 + 32);
    if (!bytes || (*bytes)[0] != 'E' || (*bytes)[1] != 'd')
        return std::nullopt;
    TEd25519PublicKey key;
    CopyInto(key.number, bytes->data() + 2);
    CopyInto(key.key, bytes->data() + 10);
    return key;
}

std::optional<TEd25519Signature> ReadEd25519Signature(std::string_view text) {
    if (!NextLine(text).starts_with(kUntrustedComment))
        return std::nullopt;
    const auto bytes = Base64Bytes(NextLine(text), 2 + 8 + 64);
    if (!bytes || (*bytes)[0] != 'E' || ((*bytes)[1] != 'd' && (*bytes)[1] != 'D'))
        return std::nullopt;
    TEd25519Signature signature;
    signature.prehashed = (*bytes)[1] == 'D';
    CopyInto(signature.number, bytes->data() + 2);
    CopyInto(signature.signature, bytes->data() + 10);
    const std::string_view comment = NextLine(text);
    // A text may end before this line, but once the trusted comment is there, its own signature
    // must follow.
    if (comment.starts_with(kTrustedComment)) {
        const auto commentBytes = Base64Bytes(NextLine(text), 64);
        if (!commentBytes)
            return std::nullopt;
        signature.trustedComment = std::string(comment.substr(kTrustedComment.size()));
        CopyInto(signature.commentSignature, commentBytes->data());
    }
    return signature;
}

std::string KeyNumberText(const TKeyNumber& number) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // minisign shows the number as a little-endian 64-bit value.
    for (auto byte = number.rbegin(); byte != number.rend(); ++byte) {
        // The last byte is written first, high half before low: bytes 01 02 ... 08 give
        // "0807060504030201".
        text += kDigits[*byte >> 4];
        text += kDigits[*byte & 15];
    }
    return text;
}
