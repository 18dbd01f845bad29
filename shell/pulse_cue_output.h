#pragma once

#include <string>

#include "shell/cue_sound.h"

struct pa_context;
struct pa_mainloop_api;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

// Plays cues on the desktop's sound server through the PulseAudio protocol
// (PulseAudio itself, or PipeWire's pipewire-pulse), one stream per cue.
//
// Everything that talks to the server runs on a thread of its own (libpulse's
// threaded main loop); play() only hands the cue over and returns. When the
// server goes away (it crashed, the desktop restarted it, the user switched
// sound systems) that thread tries again every second, quietly, so the cues
// come back soon after the server does; meanwhile, and on a machine without
// any server, cues are silent.
class PulseCueOutput {
public:
    // application_name is how the sound server lists the game.
    explicit PulseCueOutput(const std::string& application_name);
    ~PulseCueOutput();

    PulseCueOutput(const PulseCueOutput&) = delete;
    PulseCueOutput& operator=(const PulseCueOutput&) = delete;

    // Starts the sound and returns at once, cutting off the one playing (a
    // sound without samples only cuts it off).
    void play(const CueSound& sound);

    // Streams open on the server: one from a play until the server has
    // played it out, none after; for the tests.
    int streams_open() const;

private:
    void connect_to_server();
    void drop_context();
    void try_again_later();
    void start_stream(const CueSound& sound);
    void hand_over_samples();
    void close_stream();

    static void context_state_changed(pa_context* context, void* self);
    static void try_again(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* self);
    static void stream_state_changed(pa_stream* stream, void* self);
    static void stream_wants_samples(pa_stream* stream, std::size_t bytes, void* self);
    static void stream_drained(pa_stream* stream, int success, void* self);
    static void latency_known(pa_stream* stream, int success, void* self);
    static void played_out(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when, void* self);

    std::string application_name_;
    pa_threaded_mainloop* loop_;
    pa_mainloop_api* api_;
    // All below belongs to the loop's thread: touched only with the loop locked.
    pa_context* context_ = nullptr;
    pa_time_event* retry_ = nullptr;
    // The cue playing: its stream, its samples and how many are handed over.
    pa_stream* stream_ = nullptr;
    QByteArray samples_;
    qsizetype handed_over_ = 0;
    // Set once the server has taken every sample: when the stream closes.
    pa_time_event* closing_ = nullptr;
};
