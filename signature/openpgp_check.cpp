/*
 * Runs gpgv on files that are already open and reads the verdict from its status lines. The child
 * gets each file as a passed descriptor plus the matching /dev/fd name, so an argument added
 * without its descriptor would name nothing. Output is read only from a run that came to its own
 * end; other ends become NoVerifier or VerifierFailed with a detail.
 */
#include "signature/openpgp_check.h"

#include "platform/child_program.h"
#include "signature/gpgv_status.h"

#include <chrono>

namespace {

// gpgv reads the signed file at the disk's pace: a large download takes a while, but no
// signature check takes this long.
constexpr std::chrono::minutes kMostTime{10};
constexpr std::size_t kMostStatusBytes = 64 * 1024 * 1024;

} // namespace

TSignatureVerdict CheckOpenPgpSignature(const TOpenedFile& signature, const TOpenedFile* signedFile,
                                        const TOpenPgpKeyrings& keyrings, std::int64_t now) {
    TChildProgram gpgv{"gpgv", {"--status-fd", "1", "--weak-digest", "sha1"}, {"LC_ALL=C"}, {}};
    for (const std::string& keyring : keyrings.Files()) {
        gpgv.arguments.push_back("--keyring");
        gpgv.arguments.push_back(keyring);
    }
    // Ends the options. The signature must come before the file it signs; alone, it is taken as a
    // message that carries its own signature.
    gpgv.arguments.push_back("--");
    gpgv.arguments.push_back(signature.ChildPath());
    gpgv.passedDescriptors.push_back(signature.Descriptor());
    if (signedFile != nullptr) {
        gpgv.arguments.push_back(signedFile->ChildPath());
        gpgv.passedDescriptors.push_back(signedFile->Descriptor());
    }
    gpgv.timeLimit = kMostTime;
    gpgv.mostOutput = kMostStatusBytes;
    const TChildRun run = RunChildProgram(gpgv);
    TSignatureVerdict verdict;
    switch (run.end) {
    case TChildEnd::Exited:
        // The exit code is not consulted: the status lines tell a bad signature from an unknown
        // key.
        return VerdictOfGpgvStatus(run.output, now);
    case TChildEnd::NotFound:
        verdict.state = TSignatureState::NoVerifier;
        verdict.detail = "gpgv is not installed (Debian package gpgv)";
        return verdict;
    case TChildEnd::TimedOut:
        verdict.detail = "gpgv took too long";
        break;
    case TChildEnd::TooMuch:
        verdict.detail = "gpgv said too much";
        break;
    case TChildEnd::Killed:
    case TChildEnd::NotStarted:
        verdict.detail = "gpgv could not run to its end";
        break;
    }
    verdict.state = TSignatureState::VerifierFailed;
    return verdict;
}
