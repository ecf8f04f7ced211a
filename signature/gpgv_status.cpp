#include "signature/gpgv_status.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kPrefix = "[GNUPG:] ";
// ERRSIG's reasons (GnuPG's error codes): no public key, an algorithm it does not take,
// a digest algorithm it refuses (--weak-digest).
constexpr int kNoPublicKey = 9;
constexpr int kUnsupportedAlgorithm = 4;
constexpr int kRefusedDigest = 5;

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t end = line.find(' ');
        words.push_back(line.substr(0, end));
        if (end == std::string_view::npos)
            break;
        line.remove_prefix(end + 1);
    }
    return words;
}

// A user id as status lines write it: UTF-8 with %XX for some bytes.
std::string Unescaped(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned value = 0;
        if (text[i] == '%' && i + 2 < text.size() &&
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16).ptr ==
                text.data() + i + 3) {
            result += static_cast<char>(value);
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::int64_t Number(std::string_view text) {
    std::int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The rest of a line after its first words: the user id of GOODSIG and its kin.
std::string_view RestAfter(std::string_view line, std::size_t words) {
    for (; words > 0; --words) {
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos)
            return {};
        line.remove_prefix(space + 1);
    }
    return line;
}

// One signature's lines, from its NEWSIG on.
struct TOneSignature {
    std::optional<TSignatureState> state;
    bool valid = false; // VALIDSIG came: the signature is good as far as the bytes go
    TSignatureVerdict verdict;
};

// How grave a reason is when no signature counts: the first of two is kept only when
// it is graver.
int Gravity(TSignatureState state) {
    switch (state) {
    case TSignatureState::Bad:
        return 9;
    case TSignatureState::RevokedKey:
        return 8;
    case TSignatureState::FutureSignature:
        return 7;
    case TSignatureState::ExpiredKey:
        return 6;
    case TSignatureState::ExpiredSignature:
        return 5;
    case TSignatureState::WeakAlgorithm:
        return 4;
    case TSignatureState::UnknownKey:
        return 3;
    default:
        return 0;
    }
}

void TakeLine(std::string_view line, TOneSignature& signature) {
    const std::vector<std::string_view> words = Words(line);
    if (words.empty())
        return;
    const std::string_view keyword = words[0];
    TSignatureVerdict& verdict = signature.verdict;
    const auto signedBy = [&](TSignatureState state) {
        signature.state = state;
        if (words.size() > 1)
            verdict.key = std::string(words[1]);
        verdict.signer = Unescaped(RestAfter(line, 2));
    };
    if (keyword == "GOODSIG")
        signedBy(TSignatureState::Good);
    else if (keyword == "EXPKEYSIG")
        signedBy(TSignatureState::ExpiredKey);
    else if (keyword == "REVKEYSIG")
        signedBy(TSignatureState::RevokedKey);
    else if (keyword == "EXPSIG")
        signedBy(TSignatureState::ExpiredSignature);
    else if (keyword == "BADSIG")
        signedBy(TSignatureState::Bad);
    else if (keyword == "VALIDSIG" && words.size() >= 4) {
        signature.valid = true;
        // The primary key's fingerprint closes the line; older versions leave it out.
        verdict.key = std::string(words.size() >= 11 ? words[10] : words[1]);
        verdict.signedAt = Number(words[3]);
    } else if (keyword == "ERRSIG" && words.size() >= 7) {
        const int reason = static_cast<int>(Number(words[6]));
        verdict.key = std::string(words.size() >= 8 && words[7] != "-" ? words[7] : words[1]);
        verdict.signedAt = Number(words[5]);
        if (reason == kNoPublicKey)
            signature.state = TSignatureState::UnknownKey;
        else if (reason == kUnsupportedAlgorithm || reason == kRefusedDigest)
            signature.state = TSignatureState::WeakAlgorithm;
        else
            signature.state = TSignatureState::NotASignature;
    }
}

} // namespace

TSignatureVerdict VerdictOfGpgvStatus(std::string_view status, std::int64_t now) {
    std::vector<TOneSignature> signatures;
    while (!status.empty()) {
        const std::size_t end = status.find('\n');
        std::string_view line = status.substr(0, end);
        status.remove_prefix(end == std::string_view::npos ? status.size() : end + 1);
        if (!line.starts_with(kPrefix))
            continue;
        line.remove_prefix(kPrefix.size());
        if (line.starts_with("NEWSIG"))
            signatures.emplace_back();
        else if (!signatures.empty())
            TakeLine(line, signatures.back());
    }
    std::optional<TSignatureVerdict> good;
    TSignatureVerdict gravest; // NotASignature until a signature says more
    for (TOneSignature& signature : signatures) {
        if (!signature.state)
            continue;
        TSignatureState state = *signature.state;
        // Good as far as the bytes go only with VALIDSIG; a date ahead of the clock is
        // no good date.
        if (state == TSignatureState::Good && !signature.valid)
            state = TSignatureState::NotASignature;
        if (state == TSignatureState::Good && signature.verdict.signedAt > now + kClockSkewSeconds)
            state = TSignatureState::FutureSignature;
        signature.verdict.state = state;
        if (state == TSignatureState::Bad)
            return signature.verdict;
        if (state == TSignatureState::Good && !good)
            good = signature.verdict;
        else if (Gravity(state) > Gravity(gravest.state))
            gravest = signature.verdict;
    }
    return good ? *good : gravest;
}
