#pragma once

// A sound server of the test's own, speaking the PulseAudio protocol on a
// socket of its own: a PulseAudio daemon where `pulseaudio` is installed,
// otherwise PipeWire (`pipewire`, `wireplumber` and `pipewire-pulse`, with a
// D-Bus session bus of their own). Its own runtime, home and configuration
// folders, one null sink and nothing else, so a test can play into a real
// sound server and record exactly what the server mixed (the null sink's
// monitor, through parec).

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "support/heard_plays.h"

namespace test_support {

class PrivateSoundServer {
public:
    // What this machine lacks to run one (what to install); empty when it
    // has everything.
    static QString missing_programs();
    // Starts the server and points this process at it through its environment,
    // so call it before anything opens a sound device. Empty, with the reason
    // in why_not, when it lacks a program or does not come up.
    static std::unique_ptr<PrivateSoundServer> start(QString& why_not);
    ~PrivateSoundServer();

    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // "PulseAudio" or "PipeWire", for the figures.
    QString name() const;

    // Ends the process that serves the socket with SIGKILL, as a crash would;
    // the null sink's recorder ends with it.
    void kill_server();
    // Starts that process again on the same socket and waits until it answers
    // with its null sink; false (with the reason) when it does not.
    bool restart_server(QString& why_not);

    // Records the null sink from now on; false (with the reason) when the
    // recorder would not start.
    bool start_recording(QString& why_not);
    // What was recorded, timed by now(). The recorder must not have fallen
    // behind (its length is checked against the clock), nor the server missed
    // a cycle of its graph (PipeWire says so in its log): trouble says so.
    Recording stop_recording(QString& trouble);

    // The clock that times the recording, in seconds.
    static double now();

    // The servers' own messages, for a report when something goes wrong.
    QString daemon_log();

private:
    enum class Kind { pulseaudio, pipewire };

    explicit PrivateSoundServer(Kind kind);
    bool start_pipewire_beside(QString& why_not);
    bool start_process(QProcess& process, const QString& program, const QStringList& arguments,
                       QString& why_not, const QProcessEnvironment* environment = nullptr);
    QByteArray graph_log_since(qint64 offset) const;
    bool wait_for_sink(QString& why_not);
    void take_recorded();

    Kind kind_;
    QTemporaryDir folder_;
    QProcessEnvironment environment_;
    // PipeWire only: the session bus, the PipeWire daemon and its session
    // manager, which stay up while the PulseAudio server is killed.
    QProcess bus_;
    QProcess pipewire_;
    // Where the PipeWire daemon writes its messages, among them each cycle of
    // its graph that a client did not finish in time; how much of it was
    // there when the recording started.
    QString graph_log_;
    qint64 graph_log_at_recording_ = 0;
    QProcess session_manager_;
    // pulseaudio, or pipewire-pulse: the process that owns the socket.
    QProcess daemon_;
    QProcess recorder_;
    QByteArray recorded_;
    // For each batch of samples in: the latest time the first sample can
    // have been taken, judged by when the batch arrived.
    std::vector<double> start_bounds_;
};

} // namespace test_support
