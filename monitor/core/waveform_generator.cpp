/*
 * Turns each update's clinical inputs into the five trace channels at a fixed sample step. update
 * advances the clock, schedules heartbeat and breath instants into bounded rings and condenses the
 * inputs into a Frame. It then draws every sample whose time has passed; each channel value is a
 * sum or a maximum of shape pieces over the held beats, breaths and compression presses. onPress
 * and onShock mark events at the current clock that later samples pick up, and reset clears the
 * clock, rings, channels and schedule.
 */
#include "monitor/core/waveform_generator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "monitor/core/trace_shapes.h"
#include "monitor/core/trace_style.h"

namespace orv::monitor {

static_assert(kTraceSlots == kChannelSamples, "the view spreads exactly one window over its width");

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kIdleBeatLead = 0.2;  // how far ahead the next beat waits while none are due

// Appends every instant due before `horizon` to `ring`, starting at `next` and
// `interval` apart. Only the newest N instants are kept anyway, so a very long
// step skips those that would drop out at once; the iteration cap keeps an
// interval too small to move `next` from spinning forever.
template <std::size_t N>
void appendDue(BoundedRing<double, N>& ring, double& next, double interval, double horizon) {
    // For a ring of 8, an interval of 1 s and 20 s to go, due is 20, so next jumps 12 s and the
    // loop pushes only the last 8 instants.
    if (next < horizon) {
        const double due = std::ceil((horizon - next) / interval);
        if (due > static_cast<double>(N)) next += (due - static_cast<double>(N)) * interval;
    }
    for (std::size_t n = 0; next < horizon && n <= N; ++n) {
        ring.push(next);
        next += interval;
    }
}

// Sum of `shape` over the times since every event held in `events`.
template <std::size_t N, typename Shape>
double sumSince(const BoundedRing<double, N>& events, double t, Shape shape) {
    double sum = 0;
    for (const auto& part : events.segments()) {
        for (const double at : part)
            sum += shape(t - at);
    }
    return sum;
}

// Largest value of `shape` (at least 0) over the times since every event held.
template <std::size_t N, typename Shape>
double maxSince(const BoundedRing<double, N>& events, double t, Shape shape) {
    double best = 0;
    for (const auto& part : events.segments()) {
        for (const double at : part)
            best = std::max(best, shape(t - at));
    }
    return best;
}

bool detachesLeadII(const std::vector<std::string>& leadOff) {
    return std::any_of(leadOff.begin(), leadOff.end(),
                       [](const std::string& lead) { return lead == "II" || lead == "I"; });
}

}  // namespace

// What the sampler needs from one update's inputs, worked out once per update.
struct WaveformGenerator::Frame {
    // Listed in the order frameFor tests them: missing pads win over a lead off, which wins over
    // the sine pattern and then the rhythm.
    enum class Ecg { Disconnected, LeadOff, Sine, Fibrillation, Asystole, Complexes };
    enum class Atrial { Quiet, Flutter, Fibrillation };

    bool pads = false;
    Ecg ecg = Ecg::Disconnected;
    double vfK = 1;
    Atrial atrial = Atrial::Quiet;
    QrsForm qrs;
    // Set only for organised complexes, so fibrillation and asystole show no shock noise.
    double shockScale = 0;  // fraction of the shock artefact still showing
    double perfusion = 0;
    ArtDamping damping = ArtDamping::Normal;
    double co2Height = 0;
    double co2Length = 0;
    double respHeight = 0;
    double respLength = 0;
};

// The default generator owns its random source; the other constructor borrows one that must
// outlive the generator.
WaveformGenerator::WaveformGenerator()
    : ownRandom_(std::make_unique<StdRandomSource>()), random_(ownRandom_.get()) {}

WaveformGenerator::WaveformGenerator(RandomSource& random) : random_(&random) {}

WaveformGenerator::~WaveformGenerator() = default;

void WaveformGenerator::reset() {
    clock_ = 0;
    beats_.clear();
    breaths_.clear();
    presses_.clear();
    nextBeat_ = kFirstBeatAt;
    nextBreath_ = kFirstBreathAt;
    for (auto& channel : channels_)
        channel.clear();
    sampleCount_ = 0;
}

void WaveformGenerator::onPress() {
    // Stamped with the current clock; ECG, arterial and pleth samples add their shapes from then
    // on.
    presses_.push(clock_);
}

void WaveformGenerator::onShock() {
    flashT_ = kShockArtefactSeconds;
}

void WaveformGenerator::update(double dt, const WaveformInputs& inputs) {
    // A step that is not a finite forward step would corrupt the clock for good.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    clock_ += dt;
    shape_ = inputs.ecg;
    perf_ = inputs.perf;
    dashed_ = inputs.dashed;
    damping_ = inputs.artDamping;
    leadOff_ = inputs.leadOff;
    // The shock artefact fades by the full dt, while sampling uses the capped step: after a long
    // stall the clock jumps ahead and the traces resume at the present instead of catching up.
    flashT_ = std::max(0.0, flashT_ - dt);
    const double step = std::min(dt, kMaxUpdateStep);

    scheduleBeats(step, inputs);
    scheduleBreaths(step, inputs.rr);

    const Frame frame = frameFor(inputs);
    acc_ += step;
    // Each pass moves the sample time t = clock_ - acc_ forward by kSampleStep toward the present.
    // The remainder below one step carries into the next update, and at most one window is drawn
    // per call.
    for (std::size_t n = 0; acc_ >= kSampleStep && n < kChannelSamples; ++n) {
        acc_ -= kSampleStep;
        const double t = clock_ - acc_;
        // ecgAt and artAt draw from the random source, so changing this order changes which random
        // values each channel gets.
        channels_[indexOf(TraceChannel::Ecg)].push(ecgAt(t, frame));
        channels_[indexOf(TraceChannel::Art)].push(artAt(t, frame));
        channels_[indexOf(TraceChannel::Pleth)].push(plethAt(t, frame));
        channels_[indexOf(TraceChannel::Etco2)].push(co2At(t, frame));
        channels_[indexOf(TraceChannel::Resp)].push(respAt(t, frame));
        ++sampleCount_;
    }
}

std::optional<double> WaveformGenerator::lastBeatDrawn() const {
    const double drawn = clock_ - acc_;
    // Walks back from the newest beat, skipping those scheduled ahead of the last drawn sample;
    // gives nothing when every held beat lies ahead or the ring is empty.
    for (std::size_t i = beats_.size(); i-- > 0;) {
        if (beats_[i] <= drawn) return beats_[i];
    }
    return std::nullopt;
}

void WaveformGenerator::scheduleBeats(double step, const WaveformInputs& inputs) {
    // The negated test also rejects NaN; with no beats due the schedule stays 0.2 s ahead, so a
    // returning rhythm beats promptly.
    if (!hasOrganisedComplexes(inputs.rhythm) || !(inputs.hr > 12) || !std::isfinite(inputs.hr)) {
        nextBeat_ = clock_ + kIdleBeatLead;
        return;
    }
    double interval = 60.0 / inputs.hr;
    // For next() from 0 to 1 the interval spans 0.72 to 1.27 times nominal; at 100 bpm that is
    // 0.43 to 0.76 s, one draw shared by every beat appended in this update.
    if (inputs.rhythm == "AFib") interval *= 0.72 + 0.55 * random_->next();
    // Scheduled as far ahead as a complex reaches back, so that the samples
    // taken before an R wave already carry its P and Q waves.
    appendDue(beats_, nextBeat_, interval, clock_ + step + kComplexReachBefore);
}

void WaveformGenerator::scheduleBreaths(double step, double rr) {
    if (!(rr > 1) || !std::isfinite(rr)) return;
    appendDue(breaths_, nextBreath_, 60.0 / rr, clock_ + step);
}

WaveformGenerator::Frame WaveformGenerator::frameFor(const WaveformInputs& inputs) const {
    Frame frame;
    frame.pads = inputs.pads;
    if (!inputs.pads) {
        frame.ecg = Frame::Ecg::Disconnected;
    } else if (detachesLeadII(inputs.leadOff)) {
        frame.ecg = Frame::Ecg::LeadOff;
    } else if (inputs.ecg.sine) {
        frame.ecg = Frame::Ecg::Sine;
    } else if (inputs.rhythm == "VF") {
        frame.ecg = Frame::Ecg::Fibrillation;
        frame.vfK = vfFactor(inputs.ecg.vfAmp);
    } else if (inputs.rhythm == "Asystole") {
        frame.ecg = Frame::Ecg::Asystole;
    } else {
        frame.ecg = Frame::Ecg::Complexes;
        if (inputs.rhythm == "AFlutter") frame.atrial = Frame::Atrial::Flutter;
        if (inputs.rhythm == "AFib") frame.atrial = Frame::Atrial::Fibrillation;
        frame.qrs = qrsFormFor(inputs.rhythm, inputs.ecg);
        // With half the artefact time left this gives 0.5, fading the shock noise linearly to
        // zero.
        frame.shockScale = flashT_ / kShockArtefactSeconds;
    }
    frame.perfusion = perfusionFactor(inputs.pulses, inputs.holding, inputs.quality, inputs.spo2, inputs.sbp);
    frame.damping = inputs.artDamping;
    frame.co2Height = capnogramHeight(inputs.etco2);
    frame.co2Length = capnogramPlateauLength(inputs.rr);
    frame.respHeight = respirationHeight(inputs.rr);
    frame.respLength = respirationBreathLength(inputs.rr);
    return frame;
}

// Centred on zero: for next() from 0 to 1 it spans -0.5 to 0.5.
double WaveformGenerator::noise() {
    return random_->next() - 0.5;
}

double WaveformGenerator::ecgAt(double t, const Frame& frame) {
    switch (frame.ecg) {
        case Frame::Ecg::Disconnected:
            return 0;
        case Frame::Ecg::LeadOff:
            return 0.008 * std::sin(0.7 * t) + 0.006 * noise();
        case Frame::Ecg::Sine:
            return sineWave(t);
        case Frame::Ecg::Fibrillation:
            return frame.vfK * vfWave(t);
        case Frame::Ecg::Asystole:
            return 0.012 * std::sin(0.6 * t) + 0.01 * noise();
        case Frame::Ecg::Complexes:
            break;
    }
    return complexesAt(t, frame);
}

double WaveformGenerator::complexesAt(double t, const Frame& frame) {
    double v = 0.012 * std::sin(1.4 * t) + 0.006 * noise();
    if (frame.atrial == Frame::Atrial::Flutter) v += 0.13 * std::sin(kTwoPi * 4.3 * t);
    if (frame.atrial == Frame::Atrial::Fibrillation) {
        v += 0.05 * std::sin(kTwoPi * 6.1 * t + 1.1) + 0.03 * std::sin(kTwoPi * 7.7 * t);
    }
    const QrsForm& qrs = frame.qrs;
    // Beats held up to 0.55 s ahead of t add their P and Q waves before the R wave arrives.
    v += sumSince(beats_, t, [&qrs](double x) {
        return x >= -kComplexReachBefore && x <= kComplexReachAfter ? qrsComplex(x, qrs) : 0.0;
    });
    v += sumSince(presses_, t, compressionArtefact);
    if (frame.shockScale > 0) v += 0.5 * noise() * frame.shockScale;
    return v;
}

double WaveformGenerator::artAt(double t, const Frame& frame) {
    // Below 1 % perfusion the arterial line shows only faint noise and the pleth stays flat.
    if (frame.perfusion <= 0.01) return 0.004 * noise();
    // Heartbeats and compressions add, so pressing during a perfusing rhythm stacks pulses.
    const double sum = sumSince(beats_, t, arterialPulse) + sumSince(presses_, t, arterialPulse);
    return applyDamping(sum * 0.9 * frame.perfusion, t, frame.damping);
}

double WaveformGenerator::plethAt(double t, const Frame& frame) const {
    if (frame.perfusion <= 0.01) return 0;
    return (sumSince(beats_, t, plethPulse) + sumSince(presses_, t, plethPulse)) * 0.85 * frame.perfusion;
}

double WaveformGenerator::co2At(double t, const Frame& frame) const {
    if (!frame.pads || frame.co2Height == 0) return 0;
    // Overlapping breaths take the larger value rather than stacking, so the wave never tops 0.92
    // of its height.
    return maxSince(breaths_, t,
                    [&frame](double f) { return capnogramBreath(f, frame.co2Length, frame.co2Height); });
}

double WaveformGenerator::respAt(double t, const Frame& frame) const {
    if (!frame.pads || frame.respHeight == 0) return 0;
    return maxSince(breaths_, t,
                    [&frame](double f) { return respirationBreath(f, frame.respLength, frame.respHeight); });
}

}  // namespace orv::monitor
