/*
 * Checks the signature of each list given and returns the lists only if all of them vouch. Every
 * name is first resolved to the list it stands for, and that list is what gets checked, named in
 * messages and returned, in the order given.
 */
#include "cli/list_signature_check.h"

#include "platform/path_names.h"
#include "signature/signature_check.h"
#include "signature/signature_files.h"
#include "signature/signature_words.h"

namespace {

// The list a name given as a list stands for: the one a signature there signs.
std::string ListNamed(const std::string& given) {
    // A name that is no signature file stands for itself.
    const std::optional<TFoundSignature> signature = SignatureFile(given);
    return signature ? signature->signedPath : given;
}

bool IsStandardInput(const std::string& list) {
    return list == "-" || list == "/dev/stdin" || list.starts_with("/dev/fd/");
}

} // namespace

std::optional<std::vector<std::string>> CheckListSignatures(const TCheckOptions& options,
                                                            std::FILE* err) {
    // The key files from the options go in beside the user's own keys, before any signature is
    // checked.
    TSignatureKeys keys = UsersSignatureKeys();
    keys.keyFiles = options.keyFiles;
    std::vector<std::string> lists;
    bool allGood = true;
    for (const std::string& given : options.lists) {
        const std::string list = ListNamed(given);
        lists.push_back(list);
        const std::string name(BareFileName(list));
        if (IsStandardInput(list)) {
            std::fprintf(err, "MKSUMW: %s: a list read from standard input has no signature\n",
                         list.c_str());
            // The loop goes on after a failure, so one run reports on every list.
            allGood = false;
            continue;
        }
        const std::optional<TFoundSignature> found = SignatureOfList(list);
        if (!found) {
            std::fprintf(err,
                         "MKSUMW: %s is not signed: it is not clearsigned, and no %s.gpg, .sign, "
                         ".sig, .asc or .minisig is beside it\n",
                         list.c_str(), name.c_str());
            allGood = false;
            continue;
        }
        const TSignatureVerdict verdict = CheckSignature(*found, keys);
        std::fprintf(err, "MKSUMW: %s\n",
                     SignatureSentence(verdict, name, BareFileName(found->signaturePath)).c_str());
        allGood = allGood && SignatureVouches(verdict);
    }
    // One failure withholds all the lists, including those with good signatures.
    if (!allGood)
        return std::nullopt;
    return lists;
}
