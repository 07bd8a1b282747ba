/*
 * Decides between opening the window and running one host command from the terminal. Parsing takes
 * over only when --command or --arg appears. A parse error prints usage and exits with status 2;
 * otherwise the request goes to invokeHostCommand, and the exit status is 0 or 1.
 */
#include "host/core/command_line.h"

#include "host/core/host_commands.h"

#include <ostream>

namespace orv::host {

namespace {

constexpr const char* kUsage = "usage: orv --command NAME [--arg KEY=VALUE ...]";

// openWindow false together with no request is how runCommandLine recognises a parse error.
CommandLine usageError(std::string message) {
    CommandLine line;
    line.openWindow = false;
    line.usageError = std::move(message);
    return line;
}

// A value is JSON when it reads as JSON (120, true, "x"), else the text itself.
Json argumentValue(const std::string& text) {
    // For example, hrBpm=120 gives the number 120, flag=true gives a boolean, and note=hello gives
    // the string hello because it does not parse as JSON.
    if (std::optional<Json> parsed = parseJson(text)) return *std::move(parsed);
    return Json(text);
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    bool asked = false;
    for (const std::string& a : args)
        asked = asked || a == "--command" || a == "--arg";
    // Anything else belongs to the window toolkit (-platform, -style, ...).
    if (!asked) return {};

    CommandRequest request;
    bool haveName = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Once either option is present, every argument must belong to an option pair, so toolkit
        // flags mixed in are rejected.
        if (option != "--command" && option != "--arg") return usageError("unexpected argument: " + option);
        if (i + 1 >= args.size()) return usageError(option + " needs a value");
        // The value is taken whatever it looks like, so "--command --arg" names a command called
        // --arg.
        const std::string& value = args[++i];
        if (option == "--command") {
            if (haveName) return usageError("--command given twice");
            if (value.empty()) return usageError("--command needs a name");
            request.name = value;
            haveName = true;
            continue;
        }
        const size_t eq = value.find('=');
        // Splits at the first '=': a=b=c gives key a and value b=c. An empty key is refused, and a
        // repeated key keeps its last value.
        if (eq == std::string::npos || eq == 0) return usageError("--arg expects KEY=VALUE, got: " + value);
        request.args[value.substr(0, eq)] = argumentValue(value.substr(eq + 1));
    }
    if (!haveName) return usageError("--arg given without --command");

    CommandLine line;
    line.openWindow = false;
    line.request = std::move(request);
    return line;
}

int runCommandRequest(const CommandRequest& request, std::ostream& out, std::ostream& err) {
    const HostReply reply = invokeHostCommand(request.name, request.args);
    if (!reply.ok) {
        err << reply.error << '\n';
        return 1;
    }
    if (reply.result.is_string()) {
        // String results print without JSON quotes; core_selfcheck's result is already JSON text.
        out << reply.result.get_ref<const std::string&>() << '\n';
    } else {
        out << toJsonText(reply.result) << '\n';
    }
    return 0;
}

std::optional<int> runCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                  std::ostream& err) {
    const CommandLine line = parseCommandLine(args);
    if (line.openWindow) return std::nullopt;
    if (!line.request) {
        err << line.usageError << '\n' << kUsage << '\n';
        return 2;
    }
    return runCommandRequest(*line.request, out, err);
}

}  // namespace orv::host
