/*
 * GoogleTest cases for invokeHostCommand, which maps a command name and JSON args to a HostReply
 * carrying either ok with a JSON result or an error string. They cover validate_hr's inclusive
 * 0..300 range and its argument checks, and core_selfcheck returning its JSON report as a string.
 * They also cover app_info's version and platform, and the refusal of any other name. hr wraps one
 * value as the hrBpm member.
 */
#include "host/core/host_commands.h"

#include "host/core/app_info.h"

#include <gtest/gtest.h>

namespace orv::host {
namespace {

Json hr(Json value) {
    return Json::object({{"hrBpm", std::move(value)}});
}

TEST(ValidateHr, RangeIsInclusiveAndErrorsNameTheValue) {
    struct Case {
        Json args;
        bool ok;
        std::string text;  // result as JSON text, or the error
    };
    // Prefix of every out-of-range error; the value and " bpm" follow it.
    const std::string range = "心率超出可接受范围：";
    const std::vector<Case> cases = {
        {hr(0), true, "0"},
        {hr(300), true, "300"},
        {hr(120), true, "120"},
        {hr(72.5), true, "72.5"},
        {hr(300.01), false, range + "300.01 bpm"},
        {hr(-0.5), false, range + "-0.5 bpm"},
        {hr(301), false, range + "301 bpm"},
        {hr(301.0), false, range + "301 bpm"},
        {hr(300.5), false, range + "300.5 bpm"},
        {hr(-1), false, range + "-1 bpm"},
        {hr(1e21), false, range + "1000000000000000000000 bpm"},
        {hr(-1e-7), false, range + "-0.0000001 bpm"},
        {hr("120"), false, "invalid argument for command validate_hr: hrBpm must be a number"},
        {hr(nullptr), false, "invalid argument for command validate_hr: hrBpm must be a number"},
        {hr(true), false, "invalid argument for command validate_hr: hrBpm must be a number"},
        {Json::object(), false, "invalid argument for command validate_hr: hrBpm is missing"},
        {Json(), false, "invalid argument for command validate_hr: hrBpm is missing"},
        {Json::object({{"hr", 80}}), false, "invalid argument for command validate_hr: hrBpm is missing"},
    };
    for (const Case& c : cases) {
        const HostReply reply = invokeHostCommand("validate_hr", c.args);
        EXPECT_EQ(reply.ok, c.ok) << toJsonText(c.args);
        // On success the result's JSON text is compared; on failure the error string is.
        EXPECT_EQ(reply.ok ? toJsonText(reply.result) : reply.error, c.text) << toJsonText(c.args);
    }
}

TEST(ValidateHr, ExtraMembersAreIgnored) {
    const HostReply reply = invokeHostCommand("validate_hr", Json::object({{"hrBpm", 60}, {"other", "x"}}));
    ASSERT_TRUE(reply.ok);
    EXPECT_EQ(reply.result, 60);
}

TEST(HostCommands, SelfCheckReturnsTheReportTextAsAString) {
    const HostReply reply = invokeHostCommand("core_selfcheck", Json());
    ASSERT_TRUE(reply.ok);
    ASSERT_TRUE(reply.result.is_string());
    // The result is a string holding JSON text, so it is parsed a second time to read ok.
    const std::optional<Json> report = parseJson(reply.result.get<std::string>());
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["ok"], true);
}

TEST(HostCommands, AppInfoNamesCoreVersionAndThisPlatform) {
    const HostReply reply = invokeHostCommand("app_info", Json::object());
    ASSERT_TRUE(reply.ok);
#if defined(_WIN32)
    const char* platform = "windows";
#elif defined(__APPLE__)
    const char* platform = "macos";
#else
    const char* platform = "linux";
#endif
    EXPECT_EQ(toJsonText(reply.result), std::string(R"({"version":"0.1.0","platform":")") + platform + "\"}");
}

TEST(HostCommands, UnknownNamesAreRefused) {
    // Names must match exactly: empty, suffixed, differently cased, and names with ':' or '|' all
    // fail, and the error repeats the name as given.
    for (const char* name : {"", "core_selfcheck2", "App_Info", "plugin:store|get"}) {
        const HostReply reply = invokeHostCommand(name, Json::object());
        EXPECT_FALSE(reply.ok) << name;
        EXPECT_EQ(reply.error, std::string("unknown command: ") + name);
    }
}

}  // namespace
}  // namespace orv::host
