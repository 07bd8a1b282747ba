/*
 * GoogleTest cases for the command-line front end. runCommandLine returns no status when the
 * window should open; otherwise it writes a reply to the out stream or an error to the err stream
 * and returns 0, 1 or 2. parseCommandLine turns repeated --arg key=value pairs into a JSON object.
 * run captures both streams into an Outcome, so each case compares status and text together.
 */
#include "host/core/command_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orv::host {
namespace {

struct Outcome {
    // Empty means no command was given and the caller goes on to open the window.
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Fresh streams per call keep each case's output apart from the others.
Outcome run(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const std::optional<int> status = runCommandLine(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(CommandLine, WithoutACommandTheWindowOpens) {
    EXPECT_FALSE(run({}).status);
    // Arguments other than --command and --arg, such as Qt's -platform pair, still mean no
    // command.
    EXPECT_FALSE(run({"-platform", "offscreen"}).status);
}

TEST(CommandLine, RepliesGoToStandardOutputWithStatusZero) {
    const Outcome selfCheck = run({"--command", "core_selfcheck"});
    EXPECT_EQ(selfCheck.status, 0);
    // The first 19 characters show the reply is the self-check JSON; the last character shows a
    // newline ends each reply.
    EXPECT_EQ(selfCheck.out.substr(0, 19), R"({"name":"orv-core",)");
    EXPECT_EQ(selfCheck.out.back(), '\n');
    EXPECT_EQ(selfCheck.err, "");

    const Outcome hr = run({"--command", "validate_hr", "--arg", "hrBpm=120"});
    EXPECT_EQ(hr.status, 0);
    // A valid hrBpm comes back as the JSON number itself: 120.
    EXPECT_EQ(hr.out, "120\n");

    const Outcome info = run({"--command", "app_info"});
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.out.substr(0, 21), R"({"version":"0.1.0","p)");
}

TEST(CommandLine, ErrorsGoToStandardErrorWithStatusOne) {
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"--command", "validate_hr", "--arg", "hrBpm=301"}, "心率超出可接受范围：301 bpm\n"},
        {{"--arg", "hrBpm=300.5", "--command", "validate_hr"}, "心率超出可接受范围：300.5 bpm\n"},
        {{"--command", "validate_hr", "--arg", "hrBpm=fast"},
         "invalid argument for command validate_hr: hrBpm must be a number\n"},
        {{"--command", "validate_hr", "--arg", "hrBpm="},
         "invalid argument for command validate_hr: hrBpm must be a number\n"},
        {{"--command", "validate_hr"}, "invalid argument for command validate_hr: hrBpm is missing\n"},
        {{"--command", "reboot"}, "unknown command: reboot\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        // Streaming c.err names the failing case in the message.
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(CommandLine, ValuesAreJsonWhenTheyParseElseText) {
    const CommandLine line =
        parseCommandLine({"--command", "x", "--arg", "a=1.5", "--arg", "b=abc", "--arg", "c=true", "--arg",
                          "d=\"7\"", "--arg", "e=k=v", "--arg", "a=2"});
    ASSERT_TRUE(line.request);
    EXPECT_EQ(toJsonText(line.request->args), R"({"a":2,"b":"abc","c":true,"d":"7","e":"k=v"})");
}

TEST(CommandLine, MisuseIsAUsageErrorWithStatusTwo) {
    // One case each for: --command with no name, an empty name, two commands, --arg without a
    // command, an arg without '=', an empty key, and a stray word.
    const std::vector<std::vector<std::string>> cases = {
        {"--command"},
        {"--command", ""},
        {"--command", "app_info", "--command", "core_selfcheck"},
        {"--arg", "hrBpm=1"},
        {"--command", "validate_hr", "--arg", "hrBpm"},
        {"--command", "validate_hr", "--arg", "=5"},
        {"--command", "app_info", "extra"},
    };
    for (const auto& args : cases) {
        const Outcome r = run(args);
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_EQ(r.out, "");
        // Every usage error prints the usage line on err and nothing on out.
        EXPECT_NE(r.err.find("usage: orv --command NAME"), std::string::npos);
    }
}

}  // namespace
}  // namespace orv::host
