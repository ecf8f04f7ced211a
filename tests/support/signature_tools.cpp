/*
 * A command given as words is quoted, run through the shell and returned as its output with the
 * exit code at the end. ToolVerdict builds such a command for the kind of signature, and
 * Fingerprint picks one field out of gpg's key listing.
 */
#include "signature_tools.h"

#include "signed_downloads.h"

#include <cstdio>
#include <sys/wait.h>

std::string ToolOutput(const std::vector<std::string>& command) {
    std::string line;
    // The quotes keep the shell from splitting or expanding a word; a word must not hold a single
    // quote itself.
    for (const std::string& word : command)
        line += "'" + word + "' ";
    std::string output;
    std::FILE* pipe = ::popen((line + "2>&1").c_str(), "r");
    if (pipe == nullptr)
        return "cannot run " + line;
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    // A tool that is not installed shows as "exit 127", the shell's code for a command it cannot
    // find.
    const int status = ::pclose(pipe);
    return output + "exit " + std::to_string(WEXITSTATUS(status));
}

std::string ToolVerdict(const TFoundSignature& found) {
    const std::string& folder = SignedDownloads();
    std::vector<std::string> command;
    switch (found.kind) {
    case TSignatureKind::OpenPgp:
    case TSignatureKind::OpenPgpInline:
        // The status lines go to standard output and so into the verdict; with SHA-1 named as
        // weak, gpgv rejects signatures that use it.
        command = {"gpgv",
                   "--status-fd",
                   "1",
                   "--weak-digest",
                   "sha1",
                   "--keyring",
                   folder + "/gnupg/pubring.kbx",
                   found.signaturePath};
        if (found.kind == TSignatureKind::OpenPgp)
            command.push_back(found.signedPath);
        break;
    case TSignatureKind::Minisign:
        command = {"minisign", "-V", "-p", folder + "/keys/minisign.pub", "-m", found.signedPath};
        break;
    case TSignatureKind::Signify:
        command = {"signify-openbsd",
                   "-V",
                   "-p",
                   folder + "/keys/signify.pub",
                   "-m",
                   found.signedPath,
                   "-x",
                   found.signaturePath};
        break;
    }
    return ToolOutput(command);
}

std::string Fingerprint(const std::string& email) {
    // The key the user does not have is in a keyring of its own.
    const std::string home = email.starts_with("unknown@") ? "/secret/gnupg-other" : "/gnupg";
    const std::string listed = ToolOutput(
        {"gpg", "--homedir", SignedDownloads() + home, "--with-colons", "--list-keys", email});
    // The line feed ties the match to the start of a line. The first such line belongs to the
    // primary key; those of subkeys follow.
    const std::size_t line = listed.find("\nfpr:");
    if (line == std::string::npos)
        return {};
    // The fields before the fingerprint are empty: in "fpr:::::::::AB12:" the search skips the
    // remaining colons, and "AB12" is returned.
    const std::size_t start = listed.find_first_not_of(':', line + 5);
    return listed.substr(start, listed.find(':', start) - start);
}
