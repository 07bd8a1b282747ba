/*
 * Dispatches host commands by exact name and formats the heart-rate check. runValidateHr turns the
 * argument object into a number, or into an argument error, before validate_hr checks the range.
 * Bad input produces a failure reply rather than an exception.
 */
#include "host/core/host_commands.h"

#include "common/number_text.h"
#include "host/core/app_info.h"
#include "host/core/self_check.h"

#include <array>
#include <charconv>
#include <cmath>

namespace orv::host {

namespace {

std::string invalidArgument(std::string_view command, std::string_view key, std::string_view problem) {
    return "invalid argument for command " + std::string(command) + ": " + std::string(key) + " " +
           std::string(problem);
}

HostReply runValidateHr(const Json& args) {
    static constexpr std::string_view kCommand = "validate_hr";
    static constexpr std::string_view kKey = "hrBpm";
    // A null args, as sent when there are no arguments, fails here as missing.
    if (!args.is_object() || !args.contains(kKey))
        return HostReply::failure(invalidArgument(kCommand, kKey, "is missing"));
    const Json& value = args[std::string(kKey)];
    // Non-finite values stop here, so validate_hr only sees finite numbers on this path.
    if (!value.is_number() || !std::isfinite(value.get<double>())) {
        return HostReply::failure(invalidArgument(kCommand, kKey, "must be a number"));
    }
    HostReply reply = validate_hr(value.get<double>());
    // The reply carries the number exactly as it came (120 stays an integer).
    if (reply.ok) reply.result = value;
    return reply;
}

}  // namespace

std::string plainDecimal(double x) {
    std::string text = jsNumber(x);
    if (text.find('e') == std::string::npos) return text;
    // Very large or very small values: the same shortest digits, written out.
    std::array<char, 400> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), x, std::chars_format::fixed);
    // On failure the exponent form is kept rather than returning an empty string.
    if (ec != std::errc()) return text;
    return std::string(buf.data(), end);
}

HostReply validate_hr(double hrBpm) {
    // NaN fails both comparisons and is rejected.
    if (hrBpm >= 0 && hrBpm <= 300) return HostReply::success(hrBpm);
    return HostReply::failure("心率超出可接受范围：" + plainDecimal(hrBpm) + " bpm");
}

HostReply invokeHostCommand(std::string_view name, const Json& args) {
    if (name == "core_selfcheck") return HostReply::success(coreSelfCheck());
    if (name == "validate_hr") return runValidateHr(args);
    if (name == "app_info") return HostReply::success(appInfo());
    return HostReply::failure("unknown command: " + std::string(name));
}

}  // namespace orv::host
