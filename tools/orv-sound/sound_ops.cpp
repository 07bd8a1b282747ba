/*
 * Turns an op name and its positional arguments into a deferred call on the audio engine.
 * bindSoundOp looks the name up in a table of binders. Each binder checks the arguments through
 * ArgList, turns keys into engine enums, and returns a closure holding the checked values, so an
 * unfit argument is found while the script is read, not while it plays. Checking failures throw
 * Unfit, which bindSoundOp turns into an empty op and a message prefixed with the op name. Every
 * closure gets the engine and the shared charge handle; only charge and stopCharge use the handle.
 */
#include "tools/orv-sound/sound_ops.h"

#include <map>

#include "monitor/core/audio_types.h"

namespace orv::sound {

namespace {

using monitor::AudioEngine;
using monitor::ChargeHandle;

// Thrown by argument checks; caught only in bindSoundOp.
struct Unfit {
    std::string why;
};

// The positional arguments of one call; a reader that finds the wrong kind
// of value stops the binding with the reason.
class ArgList {
  public:
    // Holds a reference to the arguments, so it must not outlive them; bindSoundOp uses it only
    // during the binder call.
    explicit ArgList(const Json& args) : args_(args) {}

    // Refuses extra arguments only. Missing ones are left to the readers, which either fail or
    // fall back.
    void atMost(std::size_t n) const {
        if (args_.size() > n)
            throw Unfit{"takes at most " + std::to_string(n) + " argument" + (n == 1 ? "" : "s")};
    }
    bool has(std::size_t i) const { return i < args_.size(); }
    double number(std::size_t i) const { return get(i, &Json::is_number, "a number").get<double>(); }
    // The fallback applies only when the argument is absent; a present argument of the wrong kind
    // still fails.
    double number(std::size_t i, double fallback) const { return has(i) ? number(i) : fallback; }
    bool flag(std::size_t i) const { return get(i, &Json::is_boolean, "true or false").get<bool>(); }
    std::string text(std::size_t i) const { return get(i, &Json::is_string, "a string").get<std::string>(); }
    std::string text(std::size_t i, const std::string& fallback) const { return has(i) ? text(i) : fallback; }
    const Json& object(std::size_t i) const { return get(i, &Json::is_object, "an object"); }

  private:
    // Tests the argument with one of Json's type tests, passed as a member pointer. A missing
    // argument and one of the wrong kind give the same message, numbered from 1.
    const Json& get(std::size_t i, bool (Json::*is)() const noexcept, const char* what) const {
        if (!has(i) || !(args_[i].*is)())
            throw Unfit{"argument " + std::to_string(i + 1) + " must be " + what};
        return args_[i];
    }
    const Json& args_;
};

// Maps a text key to an enum through its key table; an unknown key throws, naming the kind given
// in `what`.
template <typename Enum, std::size_t N>
Enum keyed(const std::array<std::string_view, N>& keys, const std::string& key, const char* what) {
    if (const auto found = monitor::enumFromKey<Enum>(keys, key)) return *found;
    throw Unfit{"unknown " + std::string(what) + " \"" + key + "\""};
}

// wave and bus must be strings and every other member a number. from and duration must be present,
// while the other numbers keep ToneSpec's defaults. The kind check runs first, so an unknown
// member holding a string reports "must be a number".
monitor::ToneSpec readTone(const Json& o) {
    monitor::ToneSpec spec;
    bool from = false;
    bool duration = false;
    for (const auto& [key, value] : o.items()) {
        const bool text = key == "wave" || key == "bus";
        if (text != value.is_string() || (!text && !value.is_number()))
            throw Unfit{"tone: \"" + key + "\" must be " + (text ? "a string" : "a number")};
        if (key == "wave") {
            spec.wave =
                keyed<monitor::Waveform>(monitor::kWaveformKeys, value.get<std::string>(), "waveform");
        } else if (key == "bus") {
            spec.bus = keyed<monitor::Bus>(monitor::kBusKeys, value.get<std::string>(), "bus");
        } else if (key == "from") {
            spec.from = value.get<double>();
            from = true;
        } else if (key == "to") {
            spec.to = value.get<double>();
        } else if (key == "duration") {
            spec.duration = value.get<double>();
            duration = true;
        } else if (key == "peak") {
            spec.peak = value.get<double>();
        } else if (key == "attack") {
            spec.attack = value.get<double>();
        } else if (key == "delay") {
            spec.delay = value.get<double>();
        } else {
            throw Unfit{"tone: unknown member \"" + key + "\""};
        }
    }
    if (!from || !duration) throw Unfit{"tone: \"from\" and \"duration\" are required"};
    return spec;
}

// Sets only the levels named; the others stay empty in PartialLevels.
monitor::PartialLevels readLevels(const Json& o) {
    monitor::PartialLevels levels;
    // Maps each level name to its member in PartialLevels.
    const std::map<std::string, std::optional<double> monitor::PartialLevels::*> slots = {
        {"master", &monitor::PartialLevels::master}, {"alarm", &monitor::PartialLevels::alarm},
        {"action", &monitor::PartialLevels::action}, {"ambient", &monitor::PartialLevels::ambient},
        {"ecg", &monitor::PartialLevels::ecg},       {"voice", &monitor::PartialLevels::voice}};
    for (const auto& [key, value] : o.items()) {
        const auto slot = slots.find(key);
        if (slot == slots.end()) throw Unfit{"setVolumes: unknown level \"" + key + "\""};
        // A value that is not a number keeps the level, as a damaged settings record would.
        if (value.is_number()) levels.*(slot->second) = value.get<double>();
    }
    return levels;
}

using Binder = std::function<SoundOp(const ArgList&)>;

// An operation without arguments.
Binder plain(void (AudioEngine::*op)()) {
    return [op](const ArgList& a) -> SoundOp {
        a.atMost(0);
        // The closure leaves the charge handle alone.
        return [op](AudioEngine& e, ChargeHandle&) { (e.*op)(); };
    };
}

// An operation of one flag.
Binder switched(void (AudioEngine::*op)(bool)) {
    return [op](const ArgList& a) -> SoundOp {
        a.atMost(1);
        // The flag is required, so a switched op with no argument fails.
        const bool on = a.flag(0);
        return [op, on](AudioEngine& e, ChargeHandle&) { (e.*op)(on); };
    };
}

// Built once on first use and shared by every later bind.
const std::map<std::string, Binder>& binders() {
    static const std::map<std::string, Binder> table = {
        {"unlock", plain(&AudioEngine::unlock)},
        {"wireAutoUnlock",
         [](const ArgList& a) -> SoundOp {
             a.atMost(0);
             return [](AudioEngine& e, ChargeHandle&) { e.wireAutoUnlock(); };
         }},
        {"tryResume",
         [](const ArgList& a) -> SoundOp {
             a.atMost(0);
             return [](AudioEngine& e, ChargeHandle&) { e.tryResume(); };
         }},
        {"suspendForBackground", plain(&AudioEngine::suspendForBackground)},
        {"resumeFromBackground", plain(&AudioEngine::resumeFromBackground)},
        {"setMuted", switched(&AudioEngine::setMuted)},
        {"setVolumes",
         [](const ArgList& a) -> SoundOp {
             a.atMost(1);
             const monitor::PartialLevels levels = readLevels(a.object(0));
             return [levels](AudioEngine& e, ChargeHandle&) { e.setVolumes(levels); };
         }},
        {"setHaptics", switched(&AudioEngine::setHaptics)},
        {"tone",
         [](const ArgList& a) -> SoundOp {
             a.atMost(1);
             const monitor::ToneSpec spec = readTone(a.object(0));
             return [spec](AudioEngine& e, ChargeHandle&) { e.tone(spec); };
         }},
        {"noiseBurst",
         [](const ArgList& a) -> SoundOp {
             a.atMost(5);
             const double seconds = a.number(0);
             const auto filter = keyed<monitor::FilterType>(monitor::kFilterKeys, a.text(1), "filter");
             const double hz = a.number(2);
             // seconds, filter and hz are required; level defaults to 0.2 and bus to "action".
             const double level = a.number(3, 0.2);
             const auto bus = keyed<monitor::Bus>(monitor::kBusKeys, a.text(4, "action"), "bus");
             return [=](AudioEngine& e, ChargeHandle&) { e.noiseBurst(seconds, filter, hz, level, bus); };
         }},
        {"charge",
         [](const ArgList& a) -> SoundOp {
             a.atMost(1);
             // The length defaults to 3. The closure stores the engine's new handle over any
             // earlier one, so a later stopCharge stops only the latest charge.
             const double seconds = a.number(0, 3);
             return [seconds](AudioEngine& e, ChargeHandle& charge) { charge = e.charge(seconds); };
         }},
        {"stopCharge",
         [](const ArgList& a) -> SoundOp {
             a.atMost(0);
             return [](AudioEngine&, ChargeHandle& charge) { charge.stop(); };
         }},
        {"chargeReady", plain(&AudioEngine::chargeReady)},
        {"shock", plain(&AudioEngine::shock)},
        {"interference", plain(&AudioEngine::interference)},
        {"thump", plain(&AudioEngine::thump)},
        {"tear", plain(&AudioEngine::tear)},
        {"ioSnap", plain(&AudioEngine::ioSnap)},
        {"outcome", switched(&AudioEngine::outcome)},
        {"startAlarm",
         [](const ArgList& a) -> SoundOp {
             a.atMost(1);
             // Tier is 2 only for the number 2; any other number, or none, gives tier 1.
             const int tier = a.number(0, 1) == 2 ? 2 : 1;
             return [tier](AudioEngine& e, ChargeHandle&) { e.startAlarm(tier); };
         }},
        {"stopAlarm", plain(&AudioEngine::stopAlarm)},
        {"setEcgBeep",
         [](const ArgList& a) -> SoundOp {
             a.atMost(1);
             const monitor::EcgBeepMode mode = monitor::ecgBeepModeFromText(a.text(0));
             return [mode](AudioEngine& e, ChargeHandle&) { e.setEcgBeep(mode); };
         }},
        {"beat", plain(&AudioEngine::beat)},
        {"setVentHum", switched(&AudioEngine::setVentHum)},
        {"ventBreath", plain(&AudioEngine::ventBreath)},
        {"setRoomTone", switched(&AudioEngine::setRoomTone)},
        {"setPaper", switched(&AudioEngine::setPaper)},
    };
    return table;
}

}  // namespace

// An empty SoundOp is the failure signal callers test; on success `error` is left as it was.
SoundOp bindSoundOp(const std::string& name, const Json& args, std::string& error) {
    const auto found = binders().find(name);
    if (found == binders().end()) {
        error = "unknown op \"" + name + "\"";
        return {};
    }
    try {
        // The ArgList is a temporary; the returned closure captures checked values, never the
        // ArgList.
        return found->second(ArgList(args));
    } catch (const Unfit& unfit) {
        error = name + ": " + unfit.why;
        return {};
    }
}

}  // namespace orv::sound
