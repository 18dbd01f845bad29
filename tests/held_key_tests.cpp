// The keys the Combat players buzz in with: each press counts once, however
// the window system reports a key held down.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "games/held_key.h"

namespace {

// What happens to a key; a press says whether it counts.
struct KeyMove {
    enum class Kind { press, release, let_go };
    Kind kind;
    std::uint64_t at = 0; // the window system's milliseconds; 0 for none
    bool marked_repeat = false;
    bool counts = false; // a press
};

KeyMove press(std::uint64_t at, bool counts) { return {KeyMove::Kind::press, at, false, counts}; }
KeyMove marked_press(std::uint64_t at) { return {KeyMove::Kind::press, at, true, false}; }
KeyMove release(std::uint64_t at) { return {KeyMove::Kind::release, at}; }
KeyMove marked_release(std::uint64_t at) { return {KeyMove::Kind::release, at, true}; }
KeyMove let_go() { return {KeyMove::Kind::let_go}; }

struct KeyCase {
    const char* name;
    std::vector<KeyMove> moves;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class HeldKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(HeldKeys, CountOncePerPress)
{
    HeldKey key;
    int number = 0;
    for (const KeyMove& move : GetParam().moves) {
        ++number;
        switch (move.kind) {
        case KeyMove::Kind::press:
            EXPECT_EQ(key.press(move.at, move.marked_repeat), move.counts) << "move " << number;
            break;
        case KeyMove::Kind::release: key.release(move.at, move.marked_repeat); break;
        case KeyMove::Kind::let_go: key.let_go(); break;
        }
    }
}

const KeyCase keys[] = {
    {"a_held_key_counts_once_until_it_is_let_go",
     {press(100, true), press(130, false), press(160, false), release(200), press(400, true)}},
    {"a_marked_repeat_never_counts", {marked_press(100), press(150, true), marked_press(180)}},
    {"a_marked_repeat_release_leaves_the_key_down",
     {press(100, true), marked_release(150), press(200, false), release(250), press(300, true)}},
    // X11 sends most repeats of a held key as an unmarked release and press.
    {"repeat_pairs_with_the_same_time_are_the_key_still_held",
     {press(5000, true), release(5660), press(5660, false), release(5700), press(5700, false),
      release(5800), press(5900, true)}},
    {"a_pair_up_to_ten_ms_apart_is_a_repeat_and_eleven_is_a_new_press",
     {press(1000, true), release(1780), press(1790, false), release(2000), press(2011, true)}},
    {"untimed_events_are_never_taken_for_a_pair",
     {press(0, true), release(0), press(0, true), press(0, false), release(0), press(7, true)}},
    // The window lost the focus while the key was down.
    {"a_key_let_go_counts_on_its_next_press", {press(100, true), let_go(), press(5000, true)}},
};

INSTANTIATE_TEST_SUITE_P(Keys, HeldKeys, ::testing::ValuesIn(keys),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
