// Small synthesis kit: oscillators, noise, filter, bells and envelopes.
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

// Renders sound layers into a buffer of doubles and prepares the mix for 16-bit output.
// RenderLayer makes a source sample (noise, bell, FM or a plain wave), passes it through an
// optional filter, scales it by envelope, gain and tremolo, and adds it to what the buffer already
// holds, so layers can overlap. Normalise, AddEcho and FadeEnd work in place on a whole buffer,
// and ToPcm16 converts the result.
const double kPi = 3.14159265358979323846;

// A linear attack, a hold at full level, then an exponential decay that falls to about 0.37 in
// l.decay seconds; a decay of zero keeps the level. The release multiplies whatever the current
// stage gives, so the layer fades towards zero at its end even in mid-decay.
double Envelope(const SynthLayer& l, double t) {
    double e;
    if (t < l.attack)
        e = l.attack > 0 ? t / l.attack : 1;
    else if (t < l.attack + l.hold)
        e = 1;
    else
        e = l.decay > 0 ? std::exp(-(t - l.attack - l.hold) / l.decay) : 1;
    const double left = l.length - t;
    if (l.release > 0 && left < l.release)
        e *= std::max(0.0, left / l.release);
    return e;
}

// A negative end means no sweep. Otherwise the value moves by ratio: from 400 to 100 with a curve
// of 1, the halfway point is 200, not 250. from must not be zero, as it divides.
double Sweep(double from, double to, double u, double curve) {
    if (to < 0)
        return from;
    const double k = std::pow(u, curve);
    // Exponential between the ends: sweeps sound even across octaves.
    return from * std::pow(to / from, k);
}

// Smooths a waveform's jump over one sample each side (polyBLEP), so that square and saw
// waves do not fold their harmonics back below the sample rate.
double Blep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wave(const std::string& wave, double phase, double width, double dt) {
    const double p = phase - std::floor(phase);
    if (wave == "square") {
        // q is the phase counted from the falling edge, so its Blep smooths that drop: with a
        // width of 0.25, p = 0.25 gives q = 0.
        double q = p + 1.0 - width;
        q -= std::floor(q);
        // Centred on its mean (2 width - 1): a narrow pulse would otherwise carry a DC offset
        // that thumps as the layer starts and stops.
        return (p < width ? 1.0 : -1.0) + Blep(p, dt) - Blep(q, dt) + 1.0 - 2.0 * width;
    }
    if (wave == "saw")
        return 2 * p - 1 - Blep(p, dt);
    // A triangle has corners but no jumps, so it needs no Blep.
    if (wave == "triangle")
        return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    return std::sin(2 * kPi * p);
}

} // namespace

// A xorshift step: the same seed repeats the same noise, and a state of zero would stay zero. The
// division spreads a 32-bit state over -1 to 1.
double Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return (double)state_ / 2147483648.0 - 1.0;
}

// One step of a state-variable filter. s1_ and s2_ carry its memory from sample to sample, so
// samples must be passed in order; the coefficients are worked out on each call, which lets the
// cutoff sweep.
double Filter::Process(double in, double cutoff, double rate) {
    // The tangent below grows without bound towards half the rate, so the cutoff stops at 0.45 of
    // it: 19845 at a rate of 44100.
    const double fc = std::min(cutoff, rate * 0.45);
    const double g = std::tan(kPi * fc / rate);
    const double k = 1.0 / std::max(q_, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = in - s2_;
    const double v1 = a1 * s1_ + a2 * v3;
    const double v2 = s2_ + a2 * s1_ + a3 * v3;
    s1_ = 2 * v1 - s1_;
    s2_ = 2 * v2 - s2_;
    if (kind_ == LowPass)
        return v2;
    if (kind_ == BandPass)
        return v1;
    return in - k * v1 - v2;
}

void RenderLayer(const SynthLayer& l, double rate, std::vector<double>* out) {
    const size_t first = (size_t)std::llround(l.start * rate);
    const size_t count = (size_t)std::llround(l.length * rate);
    if (out->size() < first + count)
        out->resize(first + count, 0.0);
    Noise noise(l.seed);
    const bool filtered = !l.filter.empty();
    Filter filter(l.filter == "highpass"   ? Filter::HighPass
                  : l.filter == "bandpass" ? Filter::BandPass
                                           : Filter::LowPass,
                  l.q);
    const std::vector<double> ratios =
        l.partials.empty() ? std::vector<double>{1, 2.76, 5.4, 8.93} : l.partials;
    // Phases are summed step by step rather than computed from t, so that sweeps and vibrato bend
    // the pitch without jumps in the wave.
    std::vector<double> phases(ratios.size(), 0.0);
    double phase = 0, modPhase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = i / rate;
        const double u = l.length > 0 ? t / l.length : 0;
        double f = Sweep(l.freq, l.freqEnd, u, l.sweepCurve);
        // The depth counts semitones each way: 12 would swing between half and double the
        // frequency.
        if (l.vibratoDepth > 0)
            f *= std::pow(2.0, l.vibratoDepth / 12 * std::sin(2 * kPi * l.vibratoRate * t));
        double v = 0;
        if (l.kind == "noise") {
            v = noise.Next();
        } else if (l.kind == "bell") {
            double level = 1;
            for (size_t p = 0; p < ratios.size(); ++p) {
                // Higher partials are quieter and die sooner, as on a struck bar.
                const double life = std::exp(-t * (1 + p * 3 * (1 - l.brightness)) / 0.6);
                v += level * life * std::sin(2 * kPi * phases[p]);
                phases[p] += f * ratios[p] / rate;
                level *= l.brightness;
            }
        } else if (l.kind == "fm") {
            // Sweep divides by its start value, so an index of zero is raised to 1e-4.
            const double index = Sweep(std::max(l.index, 1e-4), l.indexEnd, u, 1);
            v = std::sin(2 * kPi * phase + index * std::sin(2 * kPi * modPhase));
            modPhase += f * l.ratio / rate;
        } else {
            v = Wave(l.wave, phase, l.pulseWidth, std::min(0.5, f / rate));
        }
        phase += f / rate;
        // Filtering comes before the envelope, so the fade also quiets the filter's ringing.
        if (filtered)
            v = filter.Process(v, Sweep(l.cutoff, l.cutoffEnd, u, l.sweepCurve), rate);
        double e = Envelope(l, t) * l.gain;
        if (l.tremoloDepth > 0)
            e *= 1 - l.tremoloDepth * (0.5 + 0.5 * std::sin(2 * kPi * l.tremoloRate * t));
        (*out)[first + i] += v * e;
    }
}

void Normalise(std::vector<double>* samples, double peak) {
    double most = 0;
    for (double s : *samples)
        most = std::max(most, std::fabs(s));
    if (most <= 0)
        return;
    for (double& s : *samples)
        s *= peak / most;
}

void AddEcho(std::vector<double>* samples, double rate, double delay, double feedback, double mix) {
    const size_t d = (size_t)std::llround(delay * rate);
    // With no delay, wet[i] would be built from itself.
    if (d == 0)
        return;
    std::vector<double> wet(samples->size(), 0.0);
    // Each wet sample takes the dry one d earlier plus the fed-back echo, so repeats come at mix,
    // mix * feedback and so on. The buffer is not lengthened, so echoes past its end are cut.
    for (size_t i = d; i < samples->size(); ++i)
        wet[i] = (*samples)[i - d] + feedback * wet[i - d];
    for (size_t i = 0; i < samples->size(); ++i)
        (*samples)[i] += mix * wet[i];
}

void FadeEnd(std::vector<double>* samples, double rate, double seconds) {
    const size_t n = std::min(samples->size(), (size_t)(seconds * rate));
    // Counts back from the last sample, which becomes 0: with n = 4 the final factors are 0.75,
    // 0.5, 0.25 and 0.
    for (size_t i = 0; i < n; ++i)
        (*samples)[samples->size() - 1 - i] *= (double)i / n;
}

std::vector<int16_t> ToPcm16(const std::vector<double>& samples) {
    std::vector<int16_t> out;
    out.reserve(samples.size());
    for (double s : samples) {
        // Clamping first keeps the cast in range; -1 maps to -32767, so both sides scale alike.
        const double v = std::max(-1.0, std::min(1.0, s)) * 32767.0;
        out.push_back((int16_t)std::lround(v));
    }
    return out;
}
