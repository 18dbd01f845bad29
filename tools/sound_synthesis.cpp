/*
 * Synthesizes each sound cue as mono 16-bit samples. Every cue is built as a track of doubles at
 * cue_sample_rate from phase-accumulated oscillators, biquad-filtered noise and envelopes. Smaller
 * tracks are added in at time offsets with mix_into, and to_pcm fades the ends and scales the
 * loudest sample to a fraction of full scale. Each cue builds its own Noise from a fixed seed, so
 * every noise draw, including the random clap times and voice pitches, depends on how many draws
 * came before it in that cue.
 */
#include "tools/sound_synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>

namespace {

constexpr double rate = cue_sample_rate;
constexpr double nyquist = rate / 2;
constexpr double two_pi = 2 * std::numbers::pi;

using Track = std::vector<double>;

// The length is truncated toward zero to a whole number of samples.
Track silence(double seconds) { return Track(std::size_t(seconds * rate), 0.0); }

double time_of(std::size_t i) { return double(i) / rate; }

// Negative times count as zero, so a sound placed before the start is mixed in from the first
// sample.
std::size_t index_of(double seconds) { return std::size_t(std::max(0.0, seconds) * rate); }

// Deterministic noise: the same seed makes the same cue on every build and
// every standard library (no distribution objects).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : engine_(seed) {}
    // engine_() returns a value from 0 to 2^32 − 1, and dividing by 2^32 maps it to [0, 1): a
    // value of 0 gives low, 2^31 gives the midpoint, and high itself is never returned.
    double uniform(double low, double high) { return low + (high - low) * (engine_() / 4294967296.0); }
    double white() { return uniform(-1.0, 1.0); }

private:
    std::mt19937 engine_;
};

// A second-order filter (the audio-EQ cookbook forms).
class Biquad {
public:
    static Biquad low_pass(double frequency, double q) { return make(frequency, q, kind::low); }
    static Biquad high_pass(double frequency, double q) { return make(frequency, q, kind::high); }
    static Biquad band_pass(double frequency, double q) { return make(frequency, q, kind::band); }

    // This is direct form I, which keeps the last two inputs and outputs. Each call advances that
    // state, so one instance must be fed one signal in time order; that is why parallel paths such
    // as the cymbal's high and shimmer filters each get their own instance.
    double operator()(double x)
    {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    enum class kind { low, high, band };
    static Biquad make(double frequency, double q, kind k)
    {
        // Capping at 0.95 of Nyquist keeps w0 below π, so the sine, alpha and the coefficients
        // stay well formed for any requested frequency.
        const double w0 = two_pi * std::min(frequency, nyquist * 0.95) / rate;
        const double cos_w = std::cos(w0);
        const double alpha = std::sin(w0) / (2 * q);
        const double a0 = 1 + alpha;
        Biquad f;
        switch (k) {
        case kind::low:
            f.b0_ = (1 - cos_w) / 2;
            f.b1_ = 1 - cos_w;
            f.b2_ = (1 - cos_w) / 2;
            break;
        case kind::high:
            f.b0_ = (1 + cos_w) / 2;
            f.b1_ = -(1 + cos_w);
            f.b2_ = (1 + cos_w) / 2;
            break;
        case kind::band:
            f.b0_ = alpha;
            f.b1_ = 0;
            f.b2_ = -alpha;
            break;
        }
        // Dividing everything by a0 makes the leading output coefficient 1, so operator() needs no
        // division; a1_ and a2_ are stored with the sign that operator() subtracts.
        f.b0_ /= a0;
        f.b1_ /= a0;
        f.b2_ /= a0;
        f.a1_ = -2 * cos_w / a0;
        f.a2_ = (1 - alpha) / a0;
        return f;
    }

    double b0_ = 0, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

double smoothstep(double x)
{
    // Inputs below 0 give 0 and inputs above 1 give 1, which lets callers pass unbounded ramps
    // such as (t − 1.3) / 0.55. For example, 0.25 gives 0.15625.
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// Attack, hold until release_at, then an exponential tail.
double envelope(double t, double attack, double release_at, double release_tau)
{
    if (t < 0)
        return 0;
    // With attack 0.018 and t 0.009, rise is 0.5. With release_at 0 the tail starts decaying at
    // once while the attack is still ramping up. One release_tau after release_at the level is
    // about 0.37 of rise.
    const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    return t < release_at ? rise : rise * std::exp(-(t - release_at) / release_tau);
}

// A voice of harmonics n = 1.. whose weights fall as 1/n^tilt and, with the
// darkness d, by exp(-(n - 1) d): brass when bright, a mellow horn when dark.
double harmonic_voice(double phase, double frequency, double tilt, double darkness, int max_harmonics)
{
    double sum = 0;
    // The loop stops at the first harmonic above 0.9 of Nyquist, so high notes get fewer partials
    // and none of them alias. With tilt 1 and darkness 0 the weights are 1/n, a sawtooth series.
    for (int n = 1; n <= max_harmonics && n * frequency < nyquist * 0.9; ++n)
        sum += std::sin(n * phase) * std::pow(n, -tilt) * std::exp(-(n - 1) * darkness);
    return sum;
}

void mix_into(Track& into, const Track& from, double at_seconds, double gain)
{
    const std::size_t start = index_of(at_seconds);
    // Samples that would land past the end of into are dropped, so the target must be long enough
    // for every tail it should keep.
    for (std::size_t i = 0; i < from.size() && start + i < into.size(); ++i)
        into[start + i] += gain * from[i];
}

// A brass-like note: bright attack that mellows, vibrato once it settles.
Track brass_note(double frequency, double held, double release_tau, double vibrato_depth)
{
    // Six time constants let the exponential tail fall to about 0.25% of its level before the
    // track ends.
    Track note = silence(held + 6 * release_tau);
    double phase = 0;
    for (std::size_t i = 0; i < note.size(); ++i) {
        const double t = time_of(i);
        // The vibrato fades in between 0.15 and 0.45 s at 5.5 Hz. It changes the phase increment
        // rather than the phase, so the pitch bends without jumps.
        const double vibrato = 1 + vibrato_depth * smoothstep((t - 0.15) / 0.3) * std::sin(two_pi * 5.5 * t);
        phase += two_pi * frequency * vibrato / rate;
        // darkness moves from 0.25 toward 0.70 with a 0.2 s time constant, fading the upper
        // harmonics as the note goes on; swell drops from 1.0 to 0.8 over the first few tens of
        // milliseconds.
        const double darkness = 0.25 + 0.45 * (1 - std::exp(-t / 0.2));
        const double swell = 0.8 + 0.2 * std::exp(-t / 0.05);
        note[i] = envelope(t, 0.018, held, release_tau) * swell *
                  harmonic_voice(phase, frequency, 1.0, darkness, 14);
    }
    return note;
}

// One pitched drum stroke: a falling sine and a thump of low noise.
Track drum_hit(double from_hz, double to_hz, double tau, Noise& noise)
{
    Track hit = silence(6 * tau);
    Biquad thump = Biquad::low_pass(220, 0.8);
    double phase = 0;
    for (std::size_t i = 0; i < hit.size(); ++i) {
        const double t = time_of(i);
        // The pitch slides exponentially from from_hz toward to_hz with a 0.06 s time constant,
        // while the noise thump dies away with a 0.03 s time constant.
        phase += two_pi * (to_hz + (from_hz - to_hz) * std::exp(-t / 0.06)) / rate;
        hit[i] = std::exp(-t / tau) * std::sin(phase) + 1.6 * std::exp(-t / 0.03) * thump(noise.white());
    }
    return hit;
}

// A cymbal: bright noise with a long tail.
Track cymbal(double seconds, double tau, Noise& noise)
{
    Track crash = silence(seconds);
    Biquad high = Biquad::high_pass(3500, 0.7);
    Biquad shimmer = Biquad::band_pass(7000, 1.2);
    for (std::size_t i = 0; i < crash.size(); ++i) {
        const double t = time_of(i);
        const double n = noise.white();
        // tail is 1 until 80% of the length and then falls smoothly to 0 at the end. Because
        // release_at is 0, the noise also decays from the very first sample.
        const double tail = 1 - smoothstep((t - 0.8 * seconds) / (0.2 * seconds));
        crash[i] = tail * envelope(t, 0.004, 0, tau) * (high(n) + 0.6 * shimmer(n));
    }
    return crash;
}

// A cheering voice: a buzzy source shaped by two vowel formants, its pitch
// rising with excitement.
Track crowd_voice(double pitch, double seconds, double rise, double f1, double f2, Noise& noise)
{
    Track voice = silence(seconds);
    Biquad formant1 = Biquad::band_pass(f1, 4);
    Biquad formant2 = Biquad::band_pass(f2, 5);
    // The vibrato rate is drawn once per voice, so voices mixed together wobble out of step with
    // each other.
    const double vibrato_rate = noise.uniform(4.5, 6.5);
    double phase = 0;
    for (std::size_t i = 0; i < voice.size(); ++i) {
        const double t = time_of(i);
        // glide rises from 1 to 1 + rise over the whole voice; the release starts 0.12 s before
        // the end.
        const double glide = 1 + rise * smoothstep(t / seconds);
        phase += two_pi * pitch * glide * (1 + 0.02 * std::sin(two_pi * vibrato_rate * t)) / rate;
        const double source = harmonic_voice(phase, pitch * glide, 1.0, 0.02, 30) + 0.15 * noise.white();
        voice[i] = envelope(t, 0.06, seconds - 0.12, 0.05) * (formant1(source) + 0.7 * formant2(source));
    }
    return voice;
}

// "Whoo!": a high glide up and a little back down.
Track whoop(double base, double seconds, Noise& noise)
{
    // The extra 0.2 s makes room for the release, which starts at seconds.
    Track voice = silence(seconds + 0.2);
    Biquad breath = Biquad::band_pass(base * 2, 2);
    double phase = 0;
    for (std::size_t i = 0; i < voice.size(); ++i) {
        const double t = time_of(i);
        const double x = t / seconds;
        // The contour climbs from 1 to 2.1 times base over the first 55% and eases back to 1.8 by
        // x = 1. Both branches give 2.1 at x = 0.55, and past x = 1 the clamped smoothstep holds
        // it at 1.8.
        const double contour = x < 0.55 ? 1 + 1.1 * smoothstep(x / 0.55) : 2.1 - 0.3 * smoothstep((x - 0.55) / 0.45);
        const double f = base * contour * (1 + 0.025 * std::sin(two_pi * 6.5 * t));
        phase += two_pi * f / rate;
        const double tone = std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
        voice[i] = envelope(t, 0.04, seconds, 0.05) * (tone + 0.25 * breath(noise.white()));
    }
    return voice;
}

// One pair of hands: a short, band-limited crack of noise.
Track clap(Noise& noise)
{
    Track hit = silence(0.06);
    // Each clap draws its own resonance, width and decay, so no two claps sound the same.
    Biquad body = Biquad::band_pass(noise.uniform(900, 2400), noise.uniform(1.2, 2.8));
    Biquad air = Biquad::high_pass(600, 0.7);
    const double tau = noise.uniform(0.004, 0.011);
    for (std::size_t i = 0; i < hit.size(); ++i) {
        const double t = time_of(i);
        // The noise is high-passed, then band-passed, and the factor 4 makes up for the level the
        // narrow band removes.
        hit[i] = envelope(t, 0.0008, 0, tau) * body(air(noise.white())) * 4;
    }
    return hit;
}

Track pop()
{
    Noise noise(11);
    Track out = silence(0.16);
    Biquad click = Biquad::high_pass(2500, 0.7);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        // The pitch rises from 260 Hz toward 1210 Hz, while the body swells within about 1.5 ms
        // and dies away over about 32 ms.
        const double f = 260 + 950 * (1 - std::exp(-t / 0.018));
        phase += two_pi * f / rate;
        const double body = (1 - std::exp(-t / 0.0015)) * std::exp(-t / 0.032);
        out[i] = body * (std::sin(phase) + 0.18 * std::sin(2 * phase)) +
                 0.5 * std::exp(-t / 0.0012) * click(noise.white());
    }
    return out;
}

Track cheer()
{
    Noise noise(23);
    const double length = 1.85;
    Track out = silence(length);
    Biquad low_band = Biquad::band_pass(700, 0.9);
    Biquad high_band = Biquad::band_pass(1800, 1.2);
    Biquad no_hiss = Biquad::low_pass(3800, 0.7);
    // White noise low-passed at 9 Hz gives a slow random signal. It is small, so it is scaled by
    // 20, and the floor of 0.2 stops babble from going negative or silent.
    Biquad syllables = Biquad::low_pass(9, 0.7);
    // The swell rises over 0.45 s and falls from 1.3 s to exactly zero at 1.85 s, the track's
    // length.
    auto swell = [&](double t) { return smoothstep(t / 0.45) * (1 - smoothstep((t - 1.3) / 0.55)); };
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        // Many voices at once: the level wobbles at the pace of syllables.
        const double babble = std::max(0.2, 1 + 20 * syllables(noise.white()));
        const double n = noise.white();
        out[i] = 0.5 * swell(t) * babble * no_hiss(low_band(n) + 0.5 * high_band(n));
    }
    // "ah", "eh" and "oh" formants, so the voices do not fuse into one chord.
    const double vowels[][2] = {{750, 1250}, {600, 1800}, {500, 950}};
    // Each voice starts by 0.85 s and lasts at most 0.9 s, so all 22 end by 1.75 s, before the
    // track does. Each voice is weighted by the crowd's swell at its midpoint.
    for (int v = 0; v < 22; ++v) {
        const double start = noise.uniform(0.0, 0.85);
        const double seconds = noise.uniform(0.45, 0.9);
        const double pitch = noise.uniform(170, 420);
        const auto& vowel = vowels[v % 3];
        mix_into(out, crowd_voice(pitch, seconds, noise.uniform(0.1, 0.35), vowel[0], vowel[1], noise), start,
                 0.14 * swell(start + seconds / 2));
    }
    mix_into(out, whoop(520, 0.38, noise), 0.30, 0.28);
    mix_into(out, whoop(600, 0.42, noise), 0.78, 0.24);
    mix_into(out, whoop(470, 0.36, noise), 1.12, 0.22);
    // A few claps join in as the cheer peaks.
    for (int c = 0; c < 28; ++c)
        mix_into(out, clap(noise), noise.uniform(0.25, 1.5), 0.12);
    return out;
}

Track tada()
{
    Noise noise(37);
    Track out = silence(1.45);
    for (double f : {392.00, 523.25, 659.25})
        mix_into(out, brass_note(f, 0.11, 0.03, 0.0), 0.0, 0.33);
    for (double f : {261.63, 523.25, 659.25, 783.99, 1046.50})
        mix_into(out, brass_note(f, 0.95, 0.09, 0.006), 0.17, f < 300 ? 0.35 : 0.27);
    mix_into(out, cymbal(1.1, 0.22, noise), 0.17, 0.07);
    return out;
}

Track click()
{
    Noise noise(41);
    Track out = silence(0.24);
    Biquad crack = Biquad::high_pass(1800, 0.7);
    // A woodblock-like tick followed by a second, higher ping: a bright,
    // musical click.
    auto ping = [](double t, double f) {
        if (t < 0)
            return 0.0;
        // The second partial sits at an inharmonic 3.93 times f and dies faster. Returning 0
        // before t = 0 keeps the delayed second ping silent until 55 ms.
        return std::exp(-t / 0.035) * std::sin(two_pi * f * t) + 0.25 * std::exp(-t / 0.012) * std::sin(two_pi * 3.93 * f * t);
    };
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = time_of(i);
        out[i] = 0.7 * std::exp(-t / 0.0018) * crack(noise.white()) + 0.55 * ping(t, 1318.5) +
                 0.4 * ping(t - 0.055, 1975.5);
    }
    return out;
}

Track error_buzz()
{
    Track out = silence(0.6);
    // Two rough, low buzzes, the second one lower: "uh-uh". Each is a square
    // wave beating against a slightly sharp sawtooth.
    const struct {
        double start, length, pitch;
    } buzzes[] = {{0.0, 0.18, 130.0}, {0.26, 0.26, 110.0}};
    for (const auto& b : buzzes) {
        // Each buzz gets its own track and filter, so filter state from the first buzz cannot ring
        // into the second; the extra 0.08 s holds the release.
        Track buzz = silence(b.length + 0.08);
        Biquad tone = Biquad::low_pass(2200, 0.7);
        double phase_square = 0;
        double phase_saw = 0;
        for (std::size_t i = 0; i < buzz.size(); ++i) {
            const double t = time_of(i);
            phase_square += two_pi * b.pitch / rate;
            phase_saw += two_pi * b.pitch * 1.013 / rate;
            double square = 0;
            // Odd harmonics weighted 1/n up to 39 form a square-wave series. The saw, 1.3% sharp,
            // beats against it at about 1.7 Hz for the 130 Hz buzz and 1.4 Hz for the 110 Hz one.
            for (int n = 1; n * b.pitch < nyquist * 0.9 && n < 40; n += 2)
                square += std::sin(n * phase_square) / n;
            const double saw = harmonic_voice(phase_saw, b.pitch * 1.013, 1.0, 0.0, 40);
            buzz[i] = tone(envelope(t, 0.006, b.length, 0.01) * (square + 0.5 * saw));
        }
        mix_into(out, buzz, b.start, 1.0);
    }
    return out;
}

Track sting()
{
    Noise noise(53);
    Track out = silence(1.95);
    // A short minor stab, then the big chord with timpani and a crash.
    for (double f : {130.81, 196.00, 261.63, 311.13})
        mix_into(out, brass_note(f, 0.16, 0.04, 0.0), 0.0, 0.25);
    mix_into(out, drum_hit(95, 62, 0.35, noise), 0.0, 0.55);
    const double chord_at = 0.28;
    // The chord is built on its own so the swell below shapes only the chord, taking its gain from
    // 0.65 to 1 over 0.9 s. At 0.28 + 1.67 s it ends exactly with out.
    Track chord = silence(1.67);
    for (double f : {130.81, 196.00, 261.63, 329.63, 392.00, 523.25})
        mix_into(chord, brass_note(f, 1.2, 0.12, 0.007), 0.0, f < 200 ? 0.3 : 0.22);
    for (std::size_t i = 0; i < chord.size(); ++i)
        chord[i] *= 0.65 + 0.35 * smoothstep(time_of(i) / 0.9);
    mix_into(out, chord, chord_at, 1.0);
    mix_into(out, drum_hit(90, 55, 0.6, noise), chord_at, 0.7);
    mix_into(out, cymbal(1.6, 0.55, noise), chord_at, 0.22);
    // A timpani roll under the swell.
    for (double at = 0.75; at < 1.35; at += 0.065)
        mix_into(out, drum_hit(80, 60, 0.12, noise), at, 0.12 + 0.2 * (at - 0.75));
    return out;
}

Track applause()
{
    Noise noise(67);
    const double length = 1.85;
    Track out = silence(length);
    Biquad hall = Biquad::band_pass(1500, 0.6);
    auto swell = [&](double t) { return smoothstep(t / 0.25) * (1 - smoothstep((t - 1.15) / 0.7)); };
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = 0.12 * swell(time_of(i)) * hall(noise.white());
    // Claps arrive at random, densest while the applause is at its height.
    const double claps_per_second = 130;
    // Each sample adds a clap with probability claps_per_second × swell / rate, which averages
    // about 130 claps a second at full swell. Stopping 0.06 s early lets every clap fit.
    for (double t = 0; t < length - 0.06; t += 1 / rate) {
        if (noise.uniform(0, 1) < claps_per_second * swell(t) / rate)
            mix_into(out, clap(noise), t, noise.uniform(0.2, 0.55));
    }
    return out;
}

Track laser()
{
    Track out = silence(0.5);
    Track dry = silence(0.5);
    double phase = 0;
    for (std::size_t i = 0; i < dry.size(); ++i) {
        const double t = time_of(i);
        // The pitch falls from 2770 Hz toward 170 Hz with an 85 ms time constant, with a 38 Hz
        // wobble on top; odd partials weighted 1/n² give a triangle-like tone.
        const double f = 170 + 2600 * std::exp(-t / 0.085);
        phase += two_pi * f * (1 + 0.04 * std::sin(two_pi * 38 * t)) / rate;
        double tone = 0;
        for (int n = 1; n <= 5 && n * f < nyquist * 0.9; n += 2)
            tone += std::sin(n * phase) / (n * n);
        dry[i] = envelope(t, 0.003, 0, 0.12) * tone;
    }
    mix_into(out, dry, 0.0, 1.0);
    // Two quieter copies at 0.11 and 0.22 s act as echoes; whatever runs past 0.5 s is cut off.
    mix_into(out, dry, 0.11, 0.3);
    mix_into(out, dry, 0.22, 0.1);
    return out;
}

std::vector<std::int16_t> to_pcm(Track track, double peak)
{
    // Short fades keep the start and end free of clicks.
    const std::size_t fade_in = index_of(0.001);
    const std::size_t fade_out = index_of(0.012);
    // The track is taken by value, so the fades change only this copy. The fade-out multiplies the
    // very last sample by 0.
    for (std::size_t i = 0; i < fade_in && i < track.size(); ++i)
        track[i] *= double(i) / fade_in;
    for (std::size_t i = 0; i < fade_out && i < track.size(); ++i)
        track[track.size() - 1 - i] *= double(i) / fade_out;

    double loudest = 0;
    for (double s : track)
        loudest = std::max(loudest, std::abs(s));
    // The loudest sample is scaled to peak × 32767; a peak of 0.8 gives 26214. A silent track gets
    // gain 0 and stays all zeros, and the clamp keeps samples symmetric within ±32767.
    const double gain = loudest > 0 ? peak * 32767 / loudest : 0;
    std::vector<std::int16_t> pcm(track.size());
    std::transform(track.begin(), track.end(), pcm.begin(),
                   [gain](double s) { return std::int16_t(std::lround(std::clamp(s * gain, -32767.0, 32767.0))); });
    return pcm;
}

} // namespace

std::vector<std::int16_t> synthesize_cue(SoundCue cue)
{
    // Each cue picks its generator and the peak level it is normalized to.
    switch (cue) {
    case SoundCue::buzz_in: return to_pcm(pop(), 0.8);
    case SoundCue::game_over: return to_pcm(cheer(), 0.85);
    case SoundCue::right_answer: return to_pcm(tada(), 0.85);
    case SoundCue::click: return to_pcm(click(), 0.7);
    case SoundCue::wrong_answer: return to_pcm(error_buzz(), 0.7);
    case SoundCue::promotion: return to_pcm(sting(), 0.9);
    case SoundCue::score_summary: return to_pcm(applause(), 0.8);
    case SoundCue::new_problem: return to_pcm(laser(), 0.75);
    }
    // Reached only for a value outside the listed cues, and it returns no samples.
    return {};
}
