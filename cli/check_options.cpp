/*
 * Turns the terminal mode's arguments into a TCheckCommand in one pass from left to right. TParser
 * treats each argument as a list, a long option or a group of short ones, and what it reads goes
 * into one shared command. The command's action doubles as the stop signal: once it is no longer
 * Check, neither the argument loop nor a short group goes on. What depends on the whole line, a
 * missing --check or an empty set of lists, is settled after the loop.
 */
#include "cli/check_options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

enum class TOptionId {
    Check,
    Help,
    Version,
    Quiet,
    Status,
    Strict,
    Warn,
    IgnoreMissing,
    Jobs,
    Algorithm,
    VerifySignature,
    KeyFile,
};

struct TLongOption {
    std::string_view name;
    TOptionId id;
};

constexpr TLongOption kLongOptions[] = {
    {"check", TOptionId::Check},
    {"help", TOptionId::Help},
    {"version", TOptionId::Version},
    {"quiet", TOptionId::Quiet},
    {"status", TOptionId::Status},
    {"strict", TOptionId::Strict},
    {"warn", TOptionId::Warn},
    {"ignore-missing", TOptionId::IgnoreMissing},
    {"jobs", TOptionId::Jobs},
    {"algorithm", TOptionId::Algorithm},
    {"verify-signature", TOptionId::VerifySignature},
    {"key-file", TOptionId::KeyFile},
};

// Largest number of jobs taken: more threads than this would only queue for the disk.
constexpr unsigned kMostJobs = 1024;

// A long option by its full name or by a prefix that fits only one.
const TLongOption* FindLongOption(std::string_view name) {
    // Holds the one prefix match so far; a second makes the name ambiguous. "sta" gives status,
    // while "st" fits both status and strict and gives nullptr, just as a name that fits nothing
    // does.
    const TLongOption* found = nullptr;
    for (const TLongOption& option : kLongOptions) {
        // A full name wins at once, so it would stay usable beside a longer option that begins
        // with it.
        if (option.name == name)
            return &option;
        if (option.name.starts_with(name)) {
            if (found != nullptr)
                return nullptr;
            found = &option;
        }
    }
    return found;
}

// The whole text must be a decimal number from 1 to kMostJobs. from_chars stops at the first
// character that is no digit, so "8x" leaves end short of the text's end and is refused; a sign, a
// leading space, an empty text and a number too large for unsigned come back as errors.
std::optional<unsigned> JobCount(std::string_view text) {
    unsigned jobs = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), jobs);
    if (error != std::errc() || end != text.data() + text.size() || jobs == 0 || jobs > kMostJobs)
        return std::nullopt;
    return jobs;
}

// Made for a single Parse call: the command and the --check flag gather state and are not reset.
// It refers to the caller's arguments, which must outlive it.
class TParser {
public:
    explicit TParser(const std::vector<std::string>& arguments) : arguments_(arguments) {}

    TCheckCommand Parse() {
        bool optionsEnded = false;
        // next_ is a member because an option that takes the following argument as its value moves
        // it forward; the loop's own increment then steps past that value.
        for (next_ = 0; next_ < arguments_.size() && !stopped(); ++next_) {
            const std::string& argument = arguments_[next_];
            if (optionsEnded || argument == "-" || !argument.starts_with("-"))
                command_.options.lists.push_back(argument);
            else if (argument == "--")
                optionsEnded = true;
            else if (argument.starts_with("--"))
                ParseLong(std::string_view(argument).substr(2));
            else
                ParseShortGroup(std::string_view(argument).substr(1));
        }
        // Checked only here because --check may follow the options it gives meaning to, as in
        // "--quiet --check". Help, Version and an earlier usage error have changed the action and
        // skip this.
        if (command_.action == TCheckAction::Check && !checkGiven_)
            FailForOptionWithoutCheck();
        // The action is tested again, since the step above may just have turned it into a usage
        // error.
        if (command_.action == TCheckAction::Check && command_.options.lists.empty())
            command_.options.lists.push_back("-");
        return command_;
    }

private:
    // Parsing stops at a usage error, and at --help or --version, which ignore the rest.
    bool stopped() const { return command_.action != TCheckAction::Check; }

    void Fail(std::string message) {
        command_.action = TCheckAction::UsageError;
        command_.usageError = std::move(message);
    }

    // Options of the check given without --check, named in the order sha256sum names them.
    void FailForOptionWithoutCheck() {
        const TCheckOptions& options = command_.options;
        const char* option = "--check";
        if (options.ignoreMissing)
            option = "--ignore-missing";
        else if (options.verbosity == TCheckVerbosity::Status)
            option = "--status";
        else if (options.verbosity == TCheckVerbosity::Warn)
            option = "--warn";
        else if (options.verbosity == TCheckVerbosity::Quiet)
            option = "--quiet";
        else if (options.strict)
            option = "--strict";
        else if (options.jobs)
            option = "--jobs";
        else if (options.algorithm)
            option = "--algorithm";
        Fail("the " + std::string(option) + " option is meaningful only when verifying checksums");
    }

    void ParseLong(std::string_view text) {
        // Without "=", find gives npos and substr keeps the whole text as the name; "jobs=4"
        // splits into "jobs" and "4".
        const std::size_t equals = text.find('=');
        const std::string_view name = text.substr(0, equals);
        const TLongOption* option = FindLongOption(name);
        if (option == nullptr) {
            Fail("unrecognized option '--" + std::string(text) + "'");
            return;
        }
        // Messages name the option in full even if it was shortened: "--quie=x" is reported as
        // '--quiet'.
        const std::string fullName = "--" + std::string(option->name);
        const bool takesValue = option->id == TOptionId::Jobs ||
                                option->id == TOptionId::Algorithm ||
                                option->id == TOptionId::KeyFile;
        if (!takesValue) {
            if (equals != std::string_view::npos)
                Fail("option '" + fullName + "' doesn't allow an argument");
            else
                Apply(option->id);
            return;
        }
        // "--jobs=" gives an empty value, which SetJobs refuses, and does not reach for the next
        // argument. Without "=", the next argument is taken whatever it looks like, even if it
        // starts with "-".
        std::string_view value;
        if (equals != std::string_view::npos)
            value = text.substr(equals + 1);
        else if (next_ + 1 < arguments_.size())
            value = arguments_[++next_];
        else
            return Fail("option '" + fullName + "' requires an argument");
        // Key files add up over repeated options; for jobs and algorithm the last value replaces
        // the earlier one.
        if (option->id == TOptionId::Jobs)
            SetJobs(value);
        else if (option->id == TOptionId::KeyFile)
            command_.options.keyFiles.emplace_back(value);
        else
            SetAlgorithm(value);
    }

    // "-qw" style groups; "-j" and "-a" take the rest of their argument, or the next one.
    void ParseShortGroup(std::string_view letters) {
        // The stop test matters inside a group too: in "-hx" the h asks for help and the x is
        // never looked at, so it raises no error.
        for (std::size_t k = 0; k < letters.size() && !stopped(); ++k) {
            switch (letters[k]) {
            case 'c':
                Apply(TOptionId::Check);
                break;
            case 'w':
                Apply(TOptionId::Warn);
                break;
            case 'h':
                Apply(TOptionId::Help);
                break;
            case 'j':
            case 'a': {
                const char letter = letters[k];
                std::string_view value;
                // In "-cj4" the value is "4"; in "-cj4w" it is "4w", which is refused as a number.
                // With j last in its group, the next argument is the value.
                if (k + 1 < letters.size())
                    value = letters.substr(k + 1);
                else if (next_ + 1 < arguments_.size())
                    value = arguments_[++next_];
                else
                    return Fail("option requires an argument -- '" + std::string(1, letter) + "'");
                if (letter == 'j')
                    SetJobs(value);
                else
                    SetAlgorithm(value);
                // The value has used up the rest of the group, so no letters remain to be read as
                // options.
                return;
            }
            default:
                Fail("invalid option -- '" + std::string(1, letters[k]) + "'");
            }
        }
    }

    void SetJobs(std::string_view text) {
        if (const std::optional<unsigned> jobs = JobCount(text))
            command_.options.jobs = jobs;
        else
            Fail("invalid number of jobs: '" + std::string(text) + "' (1 to " +
                 std::to_string(kMostJobs) + ")");
    }

    void SetAlgorithm(std::string_view name) {
        // CRC32 is refused even where its name is known, which keeps it out of the options and
        // agrees with the names listed in the message.
        const std::optional<TChecksumAlgorithm> algorithm = AlgorithmNamed(name);
        if (algorithm && *algorithm != TChecksumAlgorithm::CRC32)
            command_.options.algorithm = algorithm;
        else
            Fail("invalid argument '" + std::string(name) +
                 "' for '--algorithm' (md5, sha1, sha224, sha256, sha384, sha512, blake2b)");
    }

    // Help and Version change the action, which ends parsing; the other options only record a
    // setting, so repeating one does no harm.
    void Apply(TOptionId id) {
        TCheckOptions& options = command_.options;
        switch (id) {
        case TOptionId::Check:
            checkGiven_ = true;
            break;
        case TOptionId::Help:
            command_.action = TCheckAction::Help;
            break;
        case TOptionId::Version:
            command_.action = TCheckAction::Version;
            break;
        case TOptionId::Quiet:
            options.verbosity = TCheckVerbosity::Quiet;
            break;
        case TOptionId::Status:
            options.verbosity = TCheckVerbosity::Status;
            break;
        case TOptionId::Warn:
            options.verbosity = TCheckVerbosity::Warn;
            break;
        case TOptionId::Strict:
            options.strict = true;
            break;
        case TOptionId::IgnoreMissing:
            options.ignoreMissing = true;
            break;
        case TOptionId::VerifySignature:
            options.verifySignature = true;
            break;
        case TOptionId::Jobs: // take a value: ParseLong and ParseShortGroup set them
        case TOptionId::Algorithm:
        case TOptionId::KeyFile:
            break;
        }
    }

    const std::vector<std::string>& arguments_;
    std::size_t next_ = 0;
    // Kept apart from the action, which starts out as Check and so cannot tell whether --check was
    // really given.
    bool checkGiven_ = false;
    TCheckCommand command_;
};

} // namespace

// The first argument that decides wins: "names.txt --quiet" gives true, "--create --quiet" false.
// "--" must be tested before the general case, which would otherwise take it for an option. With
// no deciding argument, or none at all, the answer is false.
bool StartsCheckMode(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        // The window's own options take the rest of the command line as names.
        if (argument == "--" || argument == "--compare" || argument == "--create")
            return false;
        if (argument.size() > 1 && argument.starts_with('-'))
            return true;
    }
    return false;
}

TCheckCommand ParseCheckCommandLine(const std::vector<std::string>& arguments) {
    return TParser(arguments).Parse();
}
