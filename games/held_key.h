#pragma once

#include <cstdint>

// A key each press of which counts once: the press that follows its release,
// not the repeats of the key held down. Combat's buzz-in keys go through it,
// so that a player cannot hold a key down to buzz in the moment a problem or
// a steal opens.
//
// Not all repeats are marked as such: X11 sends most of them as a release and
// a press stamped with the same time, or a millisecond apart, and marks only
// those whose press had already arrived when the release was read. So a press
// that comes within a few milliseconds of its key's release is the key still
// held; no finger lets a key up and presses it again that fast. Times are the
// window system's, in milliseconds; events made by a program carry none (0)
// and are never taken for such a pair.
class HeldKey {
public:
    // A press; marked_repeat: the window system marked it as a repeat. True
    // when the press counts.
    bool press(std::uint64_t at, bool marked_repeat);
    // A release; one marked as a repeat leaves the key held.
    void release(std::uint64_t at, bool marked_repeat);
    // The key counts as let go, whatever became of it: a key let go while
    // another program had the focus is never seen, and must not stay down and
    // cost its player the next press.
    void let_go();

private:
    // A release and a press this close together are one repeat of a held key.
    static constexpr std::uint64_t repeat_pair_ms = 10;

    bool down_ = false;
    std::uint64_t released_at_ = 0; // 0: no release seen
};
