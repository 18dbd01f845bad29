#include "support/heard_plays.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// A play starts with this much silence before it, so the tail of the play
// before is not taken for its start.
constexpr double silence_before_start = 0.005;
// A play has ended when it is silent this much longer than the cue ever is.
constexpr double silence_after_end = 0.015;
// How far what was heard may differ from the cue and still be all of it.
constexpr double end_tolerance = 0.02;
constexpr double whole_coverage = 0.95;

bool above(std::int16_t sample, int level) { return std::abs(int(sample)) > level; }

class Samples {
public:
    explicit Samples(const Recording& recording) : recording_(recording) {}

    std::size_t size() const { return recording_.samples.size(); }
    double rate() const { return recording_.sample_rate; }

    std::size_t index_at(double time) const
    {
        const double at = std::round((time - recording_.started_at) * rate());
        return std::size_t(std::clamp(at, 0.0, double(size())));
    }

    // The first audible sample in [from, to) that follows enough silence.
    std::optional<std::size_t> start_in(std::size_t from, std::size_t to) const
    {
        const auto quiet_needed = std::size_t(silence_before_start * rate());
        std::size_t quiet = 0;
        for (std::size_t n = from >= quiet_needed ? from - quiet_needed : 0; n < std::min(to, size()); ++n) {
            if (!above(recording_.samples[n], audible_level)) {
                ++quiet;
                continue;
            }
            if (n >= from && (quiet >= quiet_needed || n < quiet_needed))
                return n;
            quiet = 0;
        }
        return std::nullopt;
    }

    // The last sample heard of the sound that starts at sample from, before
    // a silence longer than quiet or sample to.
    std::size_t end_of_sound(std::size_t from, std::size_t to, double quiet) const
    {
        const auto longest_quiet = std::size_t(quiet * rate());
        std::size_t last = from;
        for (std::size_t n = from; n < std::min(to, size()) && n - last <= longest_quiet; ++n)
            if (above(recording_.samples[n], heard_level))
                last = n;
        return last;
    }

    // The share of the cue's audible frames heard when it starts at sample start.
    double coverage(const CueOutline& outline, std::size_t start) const
    {
        const auto frame = std::size_t(outline_frame_seconds * rate());
        std::size_t audible = 0;
        std::size_t heard = 0;
        for (std::size_t k = 0; k < outline.audible.size(); ++k) {
            if (!outline.audible[k])
                continue;
            ++audible;
            const std::size_t begin = start + k * frame;
            const std::size_t end = std::min(begin + frame, size());
            for (std::size_t n = begin; n < end; ++n) {
                if (above(recording_.samples[n], heard_level)) {
                    ++heard;
                    break;
                }
            }
        }
        return audible == 0 ? 0.0 : double(heard) / double(audible);
    }

private:
    const Recording& recording_;
};

} // namespace

CueOutline outline_of(std::span<const std::int16_t> mono_samples, int sample_rate)
{
    CueOutline outline;
    const auto audible = [](std::int16_t s) { return above(s, audible_level); };
    const auto first = std::find_if(mono_samples.begin(), mono_samples.end(), audible);
    if (first == mono_samples.end())
        return outline;
    const auto heard = [](std::int16_t s) { return above(s, heard_level); };
    const auto last = std::find_if(mono_samples.rbegin(), mono_samples.rend(), heard).base() - 1;
    outline.lead = double(first - mono_samples.begin()) / sample_rate;
    outline.length = double(last - first) / sample_rate;
    for (auto at = first, previous = first; at <= last; ++at) {
        if (heard(*at)) {
            outline.longest_quiet = std::max(outline.longest_quiet, double(at - previous) / sample_rate);
            previous = at;
        }
    }
    const auto frame = std::max<std::ptrdiff_t>(1, std::ptrdiff_t(outline_frame_seconds * sample_rate));
    for (auto at = first; at <= last; at += std::min(frame, last + 1 - at))
        outline.audible.push_back(std::any_of(at, at + std::min(frame, last + 1 - at), audible));
    return outline;
}

std::vector<HeardPlay> find_plays(const Recording& recording, std::span<const AskedPlay> asked)
{
    const Samples samples(recording);
    const double rate = samples.rate();
    std::vector<HeardPlay> heard(asked.size());
    std::vector<std::optional<std::size_t>> starts(asked.size());

    for (std::size_t i = 0; i < asked.size(); ++i) {
        const double lead = asked[i].outline->lead;
        const std::size_t from = samples.index_at(asked[i].asked_at);
        starts[i] = samples.start_in(from, samples.index_at(asked[i].asked_at + longest_latency + lead));
        if (starts[i]) {
            heard[i].found = true;
            heard[i].latency = double(*starts[i] - from) / rate - lead;
        }
    }

    for (std::size_t i = 0; i < asked.size(); ++i) {
        if (asked[i].kind == PlayKind::cut || !starts[i])
            continue;
        // What the play may sound in: up to the start of the next one, and
        // of its quiet lead-in.
        std::size_t until = samples.size();
        if (i + 1 < asked.size()) {
            const auto next_lead = std::size_t(asked[i + 1].outline->lead * rate);
            until = starts[i + 1] ? *starts[i + 1] - std::min(*starts[i + 1], next_lead)
                                  : samples.index_at(asked[i + 1].asked_at + longest_latency);
        }
        const CueOutline& outline = *asked[i].outline;
        const double quiet = outline.longest_quiet + silence_after_end;
        HeardPlay& play = heard[i];
        play.missing = outline.length - double(samples.end_of_sound(*starts[i], until, quiet) - *starts[i]) / rate;
        play.coverage = samples.coverage(outline, *starts[i]);
        play.whole = std::abs(play.missing) <= end_tolerance && play.coverage >= whole_coverage;
    }
    return heard;
}
