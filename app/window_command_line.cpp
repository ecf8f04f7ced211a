/*
 * Reads the window's command line in two steps. ToolkitArgumentCount finds where the window's own
 * options begin, and ReadWindowCommandLine then picks the task from the first argument it is
 * given. The two option tasks share NamesAfter, which collects the paths, and each checks the
 * number of paths afterwards. Usage errors travel back as text in usageError.
 */
#include "app/window_command_line.h"

#include "platform/current_folder.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr char kCompare[] = "--compare";
constexpr char kCreate[] = "--create";
constexpr char kEndOfOptions[] = "--";

// Whole arguments are compared, so "--compare=x" does not match.
bool IsWindowOption(const std::string& argument) {
    return argument == kCompare || argument == kCreate || argument == kEndOfOptions;
}

// "-" alone is a name, as the tools that read options take it.
bool LooksLikeOption(const std::string& argument) {
    // The size test also keeps front() from being called on an empty string.
    return argument.size() > 1 && argument.front() == '-';
}

TWindowCommandLine UsageError(std::string message) {
    return {{}, std::move(message)};
}

// The names after an option, as absolute paths: "--" once ends the options, and before it
// nothing may look like one.
TWindowCommandLine NamesAfter(const std::string& option, TWindowStart::TTask task,
                              std::vector<std::string>::const_iterator begin,
                              std::vector<std::string>::const_iterator end) {
    TWindowCommandLine read{{task, {}}, {}};
    bool optionsEnded = false;
    for (auto argument = begin; argument != end; ++argument) {
        // Only the first "--" is dropped: "--create -- -- -a" lists two names, "--" and "-a".
        if (!optionsEnded && *argument == kEndOfOptions) {
            optionsEnded = true;
        } else if (!optionsEnded && LooksLikeOption(*argument)) {
            return UsageError("option '" + option + "' takes no option '" + *argument +
                              "'; a name that begins with '-' goes after '--'");
        } else {
            read.start.paths.push_back(AbsolutePath(*argument));
        }
    }
    return read;
}

TWindowCommandLine FileToCompare(std::vector<std::string>::const_iterator begin,
                                 std::vector<std::string>::const_iterator end) {
    TWindowCommandLine read = NamesAfter(kCompare, TWindowStart::TTask::CompareFile, begin, end);
    // An error from NamesAfter comes with no paths, so without the first test the count message
    // would replace it.
    if (read.usageError.empty() && read.start.paths.size() != 1)
        return UsageError(read.start.paths.empty() ? "option '--compare' needs a file"
                                                   : "option '--compare' takes one file, not " +
                                                         std::to_string(read.start.paths.size()));
    return read;
}

TWindowCommandLine ItemsToList(std::vector<std::string>::const_iterator begin,
                               std::vector<std::string>::const_iterator end) {
    TWindowCommandLine read = NamesAfter(kCreate, TWindowStart::TTask::CreateList, begin, end);
    if (read.usageError.empty() && read.start.paths.empty())
        return UsageError("option '--create' needs at least one file or folder");
    return read;
}

TWindowCommandLine ListToVerify(const std::string& list) {
    return {{TWindowStart::TTask::VerifyList, {list}}, {}};
}

} // namespace

int ToolkitArgumentCount(int argc, const char* const* argv) {
    // Starts after the program's name; the min keeps the range valid when argc is 0. For "MKSUMW
    // -style fusion --compare a" the search stops at index 3, so the toolkit gets three arguments.
    // With no match the result is argc.
    const auto own = std::find_if(argv + std::min(argc, 1), argv + argc,
                                  [](const char* argument) { return IsWindowOption(argument); });
    return static_cast<int>(own - argv);
}

TWindowCommandLine ReadWindowCommandLine(const std::vector<std::string>& arguments) {
    if (arguments.empty())
        return {};
    const std::string& first = arguments.front();
    const auto rest = std::next(arguments.begin());
    if (first == kCompare)
        return FileToCompare(rest, arguments.end());
    if (first == kCreate)
        return ItemsToList(rest, arguments.end());
    // "--" alone means the same as no arguments, while "-- --create" verifies a list named
    // "--create".
    if (first == kEndOfOptions)
        return rest == arguments.end() ? TWindowCommandLine{} : ListToVerify(*rest);
    return ListToVerify(first);
}
