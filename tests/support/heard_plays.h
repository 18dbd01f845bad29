#pragma once

// Finds the plays of sound cues in a recording of what a sound server mixed
// (its null sink's monitor: no noise, so silence is zero): where each play
// starts, how long it is heard, and whether all of it is.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace test_support {

// A play starts with its first sample louder than this (of 32767)...
inline constexpr int audible_level = 30;
// ...and ends with its last one louder than this: what was heard may pass
// through a resampler, which smears the quiet ends a little.
inline constexpr int heard_level = audible_level / 2;
// Frames of this length are compared between a cue and what was heard.
inline constexpr double outline_frame_seconds = 0.005;
// A play that starts later than this after it was asked for, or after the
// next play was asked for, is not found...
inline constexpr double longest_latency = 0.5;
// ...nor one that starts earlier than this before: the recording is timed by
// when its samples arrive, which may be off by the sink's few milliseconds.
inline constexpr double clock_tolerance = 0.02;

// When a cue is audible, measured on its own samples, in seconds.
struct CueOutline {
    double lead = 0;            // before its first audible sample
    double length = 0;          // from its first audible sample to its last one heard
    double longest_quiet = 0;   // the longest silence (nothing heard) between the two
    std::vector<bool> audible;  // per outline frame, from its first audible sample
};

CueOutline outline_of(std::span<const std::int16_t> mono_samples, int sample_rate);

// Mono samples, timed by the clock the plays are asked by.
struct Recording {
    std::vector<std::int16_t> samples;
    int sample_rate = 44100;
    double started_at = 0; // seconds, the clock's time of samples[0]
};

enum class PlayKind {
    whole, // to be heard from its start to its end
    cut,   // to be heard from its start, until the next play cuts it off
};

struct AskedPlay {
    std::string cue;
    const CueOutline* outline = nullptr;
    double asked_at = 0; // seconds, on the recording's clock
    PlayKind kind = PlayKind::whole;
    // Asked for while another cue may still sound, which it cuts off: some
    // of that one may be heard right before it.
    bool cuts_one_off = false;
};

// A play is found by its start after a moment's silence. Where the sound
// before it runs straight into it (a play it cuts off, or the play before
// it come late), it is found by its end instead: the end of that sound, its
// cue's length after a start no earlier than it was asked for.
struct HeardPlay {
    bool found = false;
    // Started so late that it still sounded when the next play was asked
    // for, which cut it off (as any new cue does): not to be heard whole.
    bool cut_by_next = false;
    bool whole = false;   // all of the cue heard, nothing more (whole plays)
    double latency = 0;   // from asking to the start of the cue's samples, seconds
    double missing = 0;   // the cue's length less what was heard (negative: heard too long;
                          // nothing when found by its end)
    double coverage = 0;  // share of the cue's audible frames heard where they belong
    // Not whole, yet heard from its start to its end on time, but for
    // moments of silence inside it (a tenth of a second at the most) that the
    // cue does not have: what a sound server leaves that missed a cycle of
    // its own. The longest silence inside it, in seconds.
    bool gapped = false;
    double gap = 0;
};

// The plays in the order asked.
std::vector<HeardPlay> find_plays(const Recording& recording, std::span<const AskedPlay> asked);

} // namespace test_support
