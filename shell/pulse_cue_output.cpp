#include "shell/pulse_cue_output.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// How soon the server is tried again once it has gone, or could not be
// reached: a try costs a socket that does not answer, nothing more.
constexpr pa_usec_t retry_after = PA_USEC_PER_SEC;
// How long the constructor waits for the server's first answer, so that the
// first cue is not lost to a connection still being made. A server on this
// machine answers in a few milliseconds; one that does not is tried again
// later, like a server that has gone.
constexpr auto first_answer_within = std::chrono::milliseconds(500);
// Closing a stream drops whatever of it the server still holds, so a stream
// stays open until the server has played it out: for as long as the server
// says it still holds (its sink's latency), and this much longer. When the
// server cannot say, for the longest it holds on any desktop.
constexpr pa_usec_t closing_margin = 100 * PA_USEC_PER_MSEC;
constexpr pa_usec_t longest_held = 2 * PA_USEC_PER_SEC;

pa_sample_format_t pulse_format(SampleEncoding encoding)
{
    switch (encoding) {
    case SampleEncoding::signed_16: return PA_SAMPLE_S16LE;
    case SampleEncoding::signed_24: return PA_SAMPLE_S24LE;
    case SampleEncoding::signed_32: return PA_SAMPLE_S32LE;
    case SampleEncoding::float_32: return PA_SAMPLE_FLOAT32LE;
    }
    return PA_SAMPLE_INVALID;
}

// The loop's lock, held by a caller outside the loop's thread.
class LoopLock {
public:
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

PulseCueOutput* output_of(void* self) { return static_cast<PulseCueOutput*>(self); }

} // namespace

PulseCueOutput::PulseCueOutput(const std::string& application_name)
    : application_name_(application_name), loop_(pa_threaded_mainloop_new()),
      api_(loop_ ? pa_threaded_mainloop_get_api(loop_) : nullptr)
{
    if (loop_ && pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
    if (!loop_)
        return; // no thread for the sound: the game plays on silently

    LoopLock lock(loop_);
    connect_to_server();
    const auto deadline = std::chrono::steady_clock::now() + first_answer_within;
    const auto answered = [this] {
        return !context_ || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
               pa_context_get_state(context_) == PA_CONTEXT_READY;
    };
    while (!answered() && std::chrono::steady_clock::now() < deadline) {
        pa_threaded_mainloop_unlock(loop_);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pa_threaded_mainloop_lock(loop_);
    }
}

PulseCueOutput::~PulseCueOutput()
{
    if (!loop_)
        return;
    // With the loop's thread stopped, this one may touch everything.
    pa_threaded_mainloop_stop(loop_);
    close_stream();
    if (retry_)
        api_->time_free(retry_);
    drop_context();
    pa_threaded_mainloop_free(loop_);
}

void PulseCueOutput::play(const CueSound& sound)
{
    if (!loop_)
        return;
    LoopLock lock(loop_);
    start_stream(sound);
}

int PulseCueOutput::streams_open() const
{
    if (!loop_)
        return 0;
    LoopLock lock(loop_);
    return stream_ ? 1 : 0;
}

void PulseCueOutput::drop_context()
{
    if (!context_)
        return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

// A fresh context for every try: a context that has failed stays failed.
void PulseCueOutput::connect_to_server()
{
    drop_context();
    context_ = pa_context_new(api_, application_name_.c_str());
    if (!context_)
        return;
    pa_context_set_state_callback(context_, &PulseCueOutput::context_state_changed, this);
    // The game never starts a sound server itself: that is the desktop's.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        try_again_later();
}

void PulseCueOutput::try_again_later()
{
    if (retry_ || !context_)
        return;
    retry_ = pa_context_rttime_new(context_, pa_rtclock_now() + retry_after, &PulseCueOutput::try_again, this);
}

void PulseCueOutput::context_state_changed(pa_context* context, void* self)
{
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context))) {
        output_of(self)->close_stream();
        output_of(self)->try_again_later();
    }
}

void PulseCueOutput::try_again(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* self)
{
    api->time_free(event);
    output_of(self)->retry_ = nullptr;
    output_of(self)->connect_to_server();
}

void PulseCueOutput::start_stream(const CueSound& sound)
{
    close_stream(); // a new cue cuts off the one playing
    if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY || sound.samples.isEmpty() ||
        sound.channels < 1 || sound.channels > int(PA_CHANNELS_MAX) || sound.sample_rate < 1)
        return;
    const pa_sample_spec format{pulse_format(sound.encoding), std::uint32_t(sound.sample_rate),
                                std::uint8_t(sound.channels)};
    pa_channel_map channels;
    if (!pa_sample_spec_valid(&format) || !pa_channel_map_init_extend(&channels, format.channels, PA_CHANNEL_MAP_DEFAULT))
        return;
    stream_ = pa_stream_new(context_, "sound cue", &format, &channels);
    if (!stream_)
        return;
    samples_ = sound.samples;
    handed_over_ = 0;
    pa_stream_set_state_callback(stream_, &PulseCueOutput::stream_state_changed, this);
    pa_stream_set_write_callback(stream_, &PulseCueOutput::stream_wants_samples, this);
    if (pa_stream_connect_playback(stream_, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
        close_stream();
}

void PulseCueOutput::stream_state_changed(pa_stream* stream, void* self)
{
    if (stream == output_of(self)->stream_ && !PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        output_of(self)->close_stream();
}

void PulseCueOutput::stream_wants_samples(pa_stream* stream, std::size_t, void* self)
{
    if (stream == output_of(self)->stream_)
        output_of(self)->hand_over_samples();
}

// As much as the server will hold, not only what it asks for: the server
// asks for a few tenths of a second ahead (PipeWire), and a busy machine may keep
// this process from its next turn for longer than that, which the player
// would hear as a gap in the cue. With the whole cue in the server's hands,
// it plays out whatever this process is doing. Once it has every sample,
// draining the stream starts a cue too short to fill the server's buffer
// and tells when the last sample has left it.
void PulseCueOutput::hand_over_samples()
{
    std::size_t room = pa_stream_writable_size(stream_);
    if (room == std::size_t(-1))
        return;
    // What is asked for fills the buffer to its target length; beyond that
    // it holds up to its most.
    if (const pa_buffer_attr* buffer = pa_stream_get_buffer_attr(stream_); buffer && buffer->maxlength > buffer->tlength)
        room = std::min<std::size_t>(room + (buffer->maxlength - buffer->tlength), buffer->maxlength);
    const auto bytes = std::min(room, std::size_t(samples_.size() - handed_over_));
    if (bytes > 0) {
        if (pa_stream_write(stream_, samples_.constData() + handed_over_, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
        handed_over_ += qsizetype(bytes);
    }
    if (handed_over_ < samples_.size())
        return;
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    if (pa_operation* drain = pa_stream_drain(stream_, &PulseCueOutput::stream_drained, this))
        pa_operation_unref(drain);
}

void PulseCueOutput::stream_drained(pa_stream* stream, int, void* self)
{
    if (stream != output_of(self)->stream_)
        return;
    if (pa_operation* update = pa_stream_update_timing_info(stream, &PulseCueOutput::latency_known, self))
        pa_operation_unref(update);
    else
        latency_known(stream, 0, self);
}

void PulseCueOutput::latency_known(pa_stream* stream, int success, void* self)
{
    PulseCueOutput* output = output_of(self);
    if (stream != output->stream_ || output->closing_)
        return;
    pa_usec_t held = 0;
    int negative = 0;
    if (!success || pa_stream_get_latency(stream, &held, &negative) < 0)
        held = longest_held;
    else if (negative)
        held = 0;
    output->closing_ = pa_context_rttime_new(output->context_, pa_rtclock_now() + std::min(held, longest_held) + closing_margin,
                                             &PulseCueOutput::played_out, self);
}

void PulseCueOutput::played_out(pa_mainloop_api* api, pa_time_event* event, const struct timeval*, void* self)
{
    api->time_free(event);
    output_of(self)->closing_ = nullptr;
    output_of(self)->close_stream();
}

void PulseCueOutput::close_stream()
{
    if (closing_) {
        api_->time_free(closing_);
        closing_ = nullptr;
    }
    if (!stream_)
        return;
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)))
        pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
    samples_ = {};
    handed_over_ = 0;
}
