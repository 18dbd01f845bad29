#pragma once

// A PulseAudio daemon of the test's own: its own runtime, home and
// configuration folders, one null sink and nothing else, so a test can play
// into a real sound server and record exactly what the server mixed (the null
// sink's monitor, through parec).

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "support/heard_plays.h"

namespace test_support {

class PrivateSoundServer {
public:
    // Starts the daemon and points this process at it through its environment,
    // so call it before anything opens a sound device. Empty, with the reason
    // in why_not, when this machine cannot run one.
    static std::unique_ptr<PrivateSoundServer> start(QString& why_not);
    ~PrivateSoundServer();

    PrivateSoundServer(const PrivateSoundServer&) = delete;
    PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

    // Records the null sink from now on; false (with the reason) when the
    // recorder would not start.
    bool start_recording(QString& why_not);
    // What was recorded, timed by now(). The recorder must not have fallen
    // behind: its length is checked against the clock.
    Recording stop_recording(QString& trouble);

    // The clock that times the recording, in seconds.
    static double now();

    // The daemon's own messages, for a report when something goes wrong.
    QString daemon_log() const;

private:
    PrivateSoundServer();
    void take_recorded();

    QTemporaryDir folder_;
    QProcess daemon_;
    QProcess recorder_;
    QByteArray recorded_;
    // For each batch of samples in: the latest time the first sample can
    // have been taken, judged by when the batch arrived.
    std::vector<double> start_bounds_;
};

} // namespace test_support
