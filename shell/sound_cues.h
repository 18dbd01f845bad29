#pragma once

#include <cstddef>
#include <iterator>

#include "shell/platform.h"

// The eight cues of the game. Whether a cue plays while the sound is switched
// off is the caller's decision; the cue itself never looks at the setting.
enum class SoundCue {
    buzz_in,
    game_over,
    right_answer,
    click,
    wrong_answer,
    promotion,
    score_summary,
    new_problem,
};

// Every cue, in the order of the enum: a cue's place in it is its index.
inline constexpr SoundCue all_sound_cues[] = {
    SoundCue::buzz_in,      SoundCue::game_over, SoundCue::right_answer,  SoundCue::click,
    SoundCue::wrong_answer, SoundCue::promotion, SoundCue::score_summary, SoundCue::new_problem,
};

// A cue the enum has and this switch lacks does not compile...
#pragma GCC diagnostic push
#pragma GCC diagnostic error "-Wswitch"

// The .wav file of a cue, by bare name in the working directory; nothing
// for a value that is no cue.
constexpr const char* cue_file_name(SoundCue cue)
{
    switch (cue) {
    case SoundCue::buzz_in: return "pop.wav";
    case SoundCue::game_over: return "cheer.wav";
    case SoundCue::right_answer: return "tada.wav";
    case SoundCue::click: return "Musica.wav";
    case SoundCue::wrong_answer: return "m_error.wav";
    case SoundCue::promotion: return "ds9sting.wav";
    case SoundCue::score_summary: return "5applaus.wav";
    case SoundCue::new_problem: return "laserppt.wav";
    }
    return nullptr;
}

#pragma GCC diagnostic pop

// ...and one that all_sound_cues lacks does not either: past its last entry
// the enum must have nothing more with a file.
constexpr bool lists_every_cue_in_order()
{
    for (std::size_t i = 0; i < std::size(all_sound_cues); ++i)
        if (all_sound_cues[i] != SoundCue(i))
            return false;
    return cue_file_name(SoundCue(std::size(all_sound_cues))) == nullptr;
}
static_assert(lists_every_cue_in_order(), "all_sound_cues must list every SoundCue, in the enum's order");

// Where a cue stands in all_sound_cues.
constexpr std::size_t cue_index(SoundCue cue) { return std::size_t(cue); }

inline void play_buzz_in_sound(SoundPlayer& p) { p.play(SoundCue::buzz_in); }
inline void play_game_over_sound(SoundPlayer& p) { p.play(SoundCue::game_over); }
inline void play_right_answer_sound(SoundPlayer& p) { p.play(SoundCue::right_answer); }
inline void play_click_sound(SoundPlayer& p) { p.play(SoundCue::click); }
inline void play_wrong_answer_sound(SoundPlayer& p) { p.play(SoundCue::wrong_answer); }
inline void play_promotion_sound(SoundPlayer& p) { p.play(SoundCue::promotion); }
inline void play_score_summary_sound(SoundPlayer& p) { p.play(SoundCue::score_summary); }
inline void play_new_problem_sound(SoundPlayer& p) { p.play(SoundCue::new_problem); }
