/*
 * Gives the start-up values, and sets the game kind together with the two flags that mirror it.
 */
#include "shell/program_state.h"

void ProgramState::set_defaults()
{
    current_level = 1;
    sound_on = true;
    hint_delay_seconds = 30;
    set_game_kind(GameKind::ten_problem);
    new_player = true;
}

void ProgramState::set_game_kind(GameKind kind)
{
    game_kind = kind;
    time_trial_game = kind == GameKind::time_trial;
    combat_game = kind == GameKind::combat;
}
