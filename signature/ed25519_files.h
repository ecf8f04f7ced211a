#pragma once
// The small file formats of minisign and signify, which sign with Ed25519. A public key:
// "untrusted comment: ..." and a line of base64 holding "Ed", the 8-byte key number and
// the 32-byte key (minisign also takes that line alone). A signature: the comment, a
// line of base64 holding "Ed" (minisign's "ED": over the BLAKE2b-512 hash of the file),
// the key number and the 64-byte signature; minisign follows it with "trusted comment:
// TEXT" and a second signature over the first one's bytes followed by TEXT. The comments
// marked untrusted are signed by nobody and read by nobody here.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using TKeyNumber = std::array<std::uint8_t, 8>;

inline constexpr std::string_view kUntrustedComment = "untrusted comment:";
inline constexpr std::string_view kTrustedComment = "trusted comment: ";

struct TEd25519PublicKey {
    TKeyNumber number{};
    std::array<std::uint8_t, 32> key{};
};

struct TEd25519Signature {
    bool prehashed = false; // over the BLAKE2b-512 hash of the file, not the file
    TKeyNumber number{};
    std::array<std::uint8_t, 64> signature{};
    // minisign's: the trusted comment's text and the signature over signature + text.
    std::optional<std::string> trustedComment;
    std::array<std::uint8_t, 64> commentSignature{};
};

std::optional<TEd25519PublicKey> ReadEd25519PublicKey(std::string_view text);
std::optional<TEd25519Signature> ReadEd25519Signature(std::string_view text);

// The key number as minisign shows it: 16 hexadecimal digits, upper case.
std::string KeyNumberText(const TKeyNumber& number);
