#pragma once

// Test doubles of the platform layer. Each one records what was asked of it
// and answers as the test scripted, so a test can play a whole game with a
// clock it moves and a generator whose values it chose.

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/platform.h"
#include "shell/sound_cues.h"

namespace test_support {

class FakeClock final : public Clock {
public:
    double now = 1000.0;
    std::string date = "03-14-2001";

    double elapsed_seconds() const override { return now; }
    std::string today() const override { return date; }
    void advance(double seconds) { now += seconds; }
};

// Hands out the scripted values in order; when they run out it repeats the
// fallback, so a test only scripts what matters.
class ScriptedRandom final : public RandomSource {
public:
    std::deque<double> values;
    double fallback = 0.5;
    int reseeds = 0;

    void script(std::initializer_list<double> more) { values.insert(values.end(), more); }
    double next() override
    {
        if (values.empty())
            return fallback;
        const double v = values.front();
        values.pop_front();
        return v;
    }
    void reseed() override { ++reseeds; }
};

// Passes on the values of another source and counts them, to show where a
// generator stopped or how many values one problem took.
class CountingRandom final : public RandomSource {
public:
    explicit CountingRandom(RandomSource& inner) : inner_(inner) {}
    double next() override
    {
        ++draws;
        return inner_.next();
    }
    void reseed() override { inner_.reseed(); }
    int draws = 0;

private:
    RandomSource& inner_;
};

class RecordingSound final : public SoundPlayer {
public:
    std::vector<SoundCue> played;

    void play(SoundCue cue) override { played.push_back(cue); }
    int count(SoundCue cue) const
    {
        int n = 0;
        for (SoundCue c : played)
            n += c == cue;
        return n;
    }
};

class RecordingBeeper final : public Beeper {
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

class ScriptedDialogs final : public Dialogs {
public:
    struct Shown {
        std::string title;
        std::string text;
        MessageIcon icon;
        bool question;
        bool yes_is_default;
    };
    std::vector<Shown> shown;
    std::deque<bool> answers; // for questions; an unscripted question is a test fault
    // Runs while a question is open, before it is answered (to let time pass).
    std::function<void()> while_asking;

    bool ask_yes_no(std::string_view title, std::string_view text, MessageIcon icon,
                    bool yes_is_default) override
    {
        shown.push_back({std::string(title), std::string(text), icon, true, yes_is_default});
        if (while_asking)
            while_asking();
        if (answers.empty())
            throw std::logic_error("unexpected question: " + std::string(text));
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void show_message(std::string_view title, std::string_view text, MessageIcon icon) override
    {
        shown.push_back({std::string(title), std::string(text), icon, false, false});
    }
};

class RecordingPrinter final : public Printer {
public:
    struct Document {
        std::string title;
        std::vector<std::string> lines;
    };
    std::vector<Document> printed;
    PrintResult result;

    PrintResult print_document(const std::string& title,
                               const std::vector<std::string>& lines) override
    {
        if (result.outcome == PrintOutcome::printed)
            printed.push_back({title, lines});
        return result;
    }
};

// The whole set, ready to hand to a screen.
struct PlatformDoubles {
    FakeClock clock;
    ScriptedRandom random;
    RecordingSound sound;
    RecordingBeeper beeper;
    ScriptedDialogs dialogs;
    RecordingPrinter printer;

    Platform platform() { return {clock, random, sound, beeper, dialogs, printer}; }
};

} // namespace test_support
