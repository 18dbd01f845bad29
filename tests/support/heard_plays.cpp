#include "support/heard_plays.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace test_support {

namespace {

// A play starts with this much silence before it, so the tail of the play
// before is not taken for its start.
constexpr double silence_before_start = 0.005;
// A play has ended when it is silent this much longer than the cue ever is.
constexpr double silence_after_end = 0.015;
// How far what was heard may differ from the cue and still be all of it.
constexpr double end_tolerance = 0.02;
constexpr double whole_coverage = 0.95;
// A gap longer than this inside a play is not one a missed cycle leaves.
constexpr double longest_gap = 0.1;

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

    // The longest silence (nothing heard) in [from, to], in seconds.
    double longest_quiet(std::size_t from, std::size_t to) const
    {
        std::size_t longest = 0;
        if (size() == 0)
            return 0;
        for (std::size_t n = from, last = from; n <= std::min(to, size() - 1); ++n) {
            if (above(recording_.samples[n], heard_level)) {
                longest = std::max(longest, n - last);
                last = n;
            }
        }
        return double(longest) / rate();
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

namespace {

// Where plays may start: after being asked for, before the next one is.
struct Window {
    std::size_t earliest;
    std::size_t latest;
};

Window window_of(const Samples& samples, std::span<const AskedPlay> asked, std::size_t i)
{
    double earliest = asked[i].asked_at - clock_tolerance;
    double latest = asked[i].asked_at + longest_latency;
    if (i > 0)
        earliest = std::max(earliest, asked[i - 1].asked_at);
    if (i + 1 < asked.size())
        latest = std::min(latest, asked[i + 1].asked_at);
    return {samples.index_at(earliest), samples.index_at(latest + asked[i].outline->lead)};
}

} // namespace

std::vector<HeardPlay> find_plays(const Recording& recording, std::span<const AskedPlay> asked)
{
    const Samples samples(recording);
    const double rate = samples.rate();
    std::vector<HeardPlay> heard(asked.size());
    // Each play's first audible sample, and whether it was told by its end.
    std::vector<std::optional<std::size_t>> starts(asked.size());
    std::vector<bool> by_end(asked.size(), false);

    const auto quiet_in = [&](std::size_t i) { return asked[i].outline->longest_quiet + silence_after_end; };
    const auto length_in_samples = [&](std::size_t i) { return std::size_t(asked[i].outline->length * rate); };
    // The start of play i told by the end of the sound that runs from sample
    // from: nothing when that would be outside its window or the cue is not
    // heard from there.
    const auto start_by_end = [&](std::size_t i, std::size_t from, std::size_t until) -> std::optional<std::size_t> {
        const std::size_t end = samples.end_of_sound(from, until, quiet_in(i));
        const Window window = window_of(samples, asked, i);
        if (end < length_in_samples(i))
            return std::nullopt;
        const std::size_t start = end - length_in_samples(i);
        if (start < window.earliest || start > window.latest ||
            samples.coverage(*asked[i].outline, start) < whole_coverage)
            return std::nullopt;
        return start;
    };

    for (std::size_t i = 0; i < asked.size(); ++i) {
        const Window window = window_of(samples, asked, i);
        starts[i] = samples.start_in(window.earliest, window.latest);
    }
    for (std::size_t i = 0; i < asked.size(); ++i) {
        if (starts[i] || asked[i].kind == PlayKind::cut)
            continue;
        const std::size_t until = i + 1 < asked.size() && starts[i + 1] ? *starts[i + 1] : samples.size();
        starts[i] = start_by_end(i, window_of(samples, asked, i).earliest, until);
        by_end[i] = starts[i].has_value();
    }

    for (std::size_t i = 0; i < asked.size(); ++i) {
        if (!starts[i])
            continue;
        HeardPlay& play = heard[i];
        play.found = true;
        const double due_end = double(*starts[i]) / rate + recording.started_at + asked[i].outline->length;
        play.cut_by_next = asked[i].kind == PlayKind::whole && i + 1 < asked.size() &&
                           asked[i + 1].asked_at < due_end - end_tolerance;
        if (asked[i].kind == PlayKind::whole && !by_end[i] && !play.cut_by_next) {
            // What the play may sound in: up to the start of the next one
            // (and of its quiet lead-in, when that follows a silence).
            std::size_t until = samples.size();
            if (i + 1 < asked.size()) {
                const auto next_lead = by_end[i + 1] ? 0 : std::size_t(asked[i + 1].outline->lead * rate);
                until = starts[i + 1] ? *starts[i + 1] - std::min(*starts[i + 1], next_lead)
                                      : samples.index_at(asked[i + 1].asked_at + longest_latency);
            }
            const auto judge = [&](std::size_t start) {
                const std::size_t end = samples.end_of_sound(start, until, quiet_in(i));
                play.missing = asked[i].outline->length - double(end - start) / rate;
                play.coverage = samples.coverage(*asked[i].outline, start);
                play.whole = std::abs(play.missing) <= end_tolerance && play.coverage >= whole_coverage;
                return end;
            };
            const std::size_t end = judge(*starts[i]);
            // What began first may be a moment of the one it cut off: this
            // one then starts after it, with or without a silence between.
            if (!play.whole && asked[i].cuts_one_off) {
                const auto after = samples.start_in(end + 1, window_of(samples, asked, i).latest);
                if (after && (judge(*after), play.whole)) {
                    starts[i] = after;
                } else if (const auto start = start_by_end(i, *starts[i], until)) {
                    starts[i] = start;
                    by_end[i] = true;
                } else {
                    judge(*starts[i]);
                }
            }
            // Past a gap, does the rest of it come, on time, to its end?
            if (!play.whole && !by_end[i]) {
                const std::size_t end = samples.end_of_sound(*starts[i], until, longest_gap);
                if (std::abs(asked[i].outline->length - double(end - *starts[i]) / rate) <= end_tolerance) {
                    play.gapped = true;
                    play.gap = samples.longest_quiet(*starts[i], end);
                }
            }
        }
        if (by_end[i]) {
            play.missing = 0;
            play.coverage = samples.coverage(*asked[i].outline, *starts[i]);
            play.whole = asked[i].kind == PlayKind::whole && !play.cut_by_next;
        }
        play.latency = double(*starts[i]) / rate + recording.started_at - asked[i].asked_at - asked[i].outline->lead;
    }
    return heard;
}

} // namespace test_support
