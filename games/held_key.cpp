/*
 * Tracks one key's down state and last release time, so a press counts only when the key was up
 * and not just released within repeat_pair_ms.
 */
#include "games/held_key.h"

bool HeldKey::press(std::uint64_t at, bool marked_repeat)
{
    if (marked_repeat)
        return false;
    // Release at 500 and press at 507 pair as a repeat; a press at 0, or before the release, never
    // pairs.
    const bool repeat_pair =
        at != 0 && released_at_ != 0 && at >= released_at_ && at - released_at_ <= repeat_pair_ms;
    const bool counts = !down_ && !repeat_pair;
    down_ = true;
    return counts;
}

void HeldKey::release(std::uint64_t at, bool marked_repeat)
{
    if (marked_repeat)
        return;
    down_ = false;
    released_at_ = at;
}

void HeldKey::let_go()
{
    *this = HeldKey();
}
