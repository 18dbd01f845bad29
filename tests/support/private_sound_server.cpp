#include "support/private_sound_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>

#include <sys/prctl.h>

namespace test_support {

namespace {

constexpr int recording_rate = 44100;
const QString sink_name = QStringLiteral("digitroad_cues");

// The daemon and the recorder end with the test, even one that crashes or is
// killed on a timeout.
void end_with_this_process(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

bool write_file(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// pactl's answer, or empty when the server does not answer.
QString ask_server(const QStringList& arguments)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    if (!pactl.waitForFinished(3000) || pactl.exitCode() != 0)
        return {};
    return QString::fromUtf8(pactl.readAllStandardOutput());
}

} // namespace

// A short path: the server's socket lives in it.
PrivateSoundServer::PrivateSoundServer() : folder_(QDir::tempPath() + QStringLiteral("/digitroad-sound-XXXXXX")) {}

double PrivateSoundServer::now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<PrivateSoundServer> PrivateSoundServer::start(QString& why_not)
{
    for (const char* program : {"pulseaudio", "parec", "pactl"}) {
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty()) {
            why_not = QStringLiteral("%1 is not installed (Debian packages pulseaudio and pulseaudio-utils)")
                          .arg(QLatin1String(program));
            return nullptr;
        }
    }
    std::unique_ptr<PrivateSoundServer> server(new PrivateSoundServer);
    if (!server->folder_.isValid()) {
        why_not = QStringLiteral("no temporary folder: %1").arg(server->folder_.errorString());
        return nullptr;
    }
    const QDir folder(server->folder_.path());
    for (const char* sub : {"runtime", "home", "config", "state"})
        folder.mkpath(QLatin1String(sub));
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = folder.filePath(QStringLiteral("runtime/native"));
    const QString daemon_conf = folder.filePath(QStringLiteral("daemon.conf"));
    const QString client_conf = folder.filePath(QStringLiteral("client.conf"));
    if (!write_file(daemon_conf, {}) || !write_file(client_conf, "autospawn = no\n")) {
        why_not = QStringLiteral("cannot write into %1").arg(folder.path());
        return nullptr;
    }

    // Nothing of the machine's own sound set-up: no system or user
    // configuration, no session bus, no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "PULSE_SERVER", "PULSE_SINK"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), folder.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder.filePath(QStringLiteral("runtime/pulse")));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), folder.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("PULSE_CONFIG"), daemon_conf);
    environment.insert(QStringLiteral("PULSE_CLIENTCONFIG"), client_conf);
    server->daemon_.setProcessEnvironment(environment);
    server->daemon_.setProcessChannelMode(QProcess::SeparateChannels);
    end_with_this_process(server->daemon_);
    server->daemon_.setStandardOutputFile(QProcess::nullDevice());
    // CI runs as root: a per-user daemon (not --system) still runs then, with
    // a warning. It takes real-time scheduling where it may, as a desktop's does.
    server->daemon_.start(QStringLiteral("pulseaudio"),
                          {QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"),
                           QStringLiteral("-n"), QStringLiteral("--exit-idle-time=-1"),
                           QStringLiteral("--disallow-exit"), QStringLiteral("--use-pid-file=no"),
                           QStringLiteral("--realtime=yes"), QStringLiteral("--high-priority=yes"),
                           QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=warning"),
                           // Without rewinds: a rewind rewrites what the sink
                           // already mixed, after the monitor has passed it on.
                           QStringLiteral("--load=module-null-sink sink_name=%1 norewinds=1").arg(sink_name),
                           QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket)});
    if (!server->daemon_.waitForStarted(5000)) {
        why_not = QStringLiteral("pulseaudio did not start: %1").arg(server->daemon_.errorString());
        return nullptr;
    }

    // This process, and the recorder it starts, talk to that server only.
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    qputenv("PULSE_CLIENTCONFIG", client_conf.toUtf8());
    qunsetenv("PULSE_SINK");

    QElapsedTimer waited;
    waited.start();
    while (!ask_server({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}).contains(sink_name)) {
        if (server->daemon_.waitForFinished(50) || waited.elapsed() > 10000) {
            why_not = QStringLiteral("the private pulseaudio daemon did not come up:\n%1").arg(server->daemon_log());
            return nullptr;
        }
    }
    return server;
}

PrivateSoundServer::~PrivateSoundServer()
{
    for (QProcess* process : {&recorder_, &daemon_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(3000)) {
            process->kill();
            process->waitForFinished(3000);
        }
    }
}

QString PrivateSoundServer::daemon_log() const
{
    return QString::fromUtf8(const_cast<QProcess&>(daemon_).readAllStandardError());
}

bool PrivateSoundServer::start_recording(QString& why_not)
{
    recorded_.clear();
    start_bounds_.clear();
    QObject::connect(&recorder_, &QProcess::readyReadStandardOutput, [this] { take_recorded(); });
    end_with_this_process(recorder_);
    recorder_.start(QStringLiteral("parec"),
                    {QStringLiteral("--device=%1.monitor").arg(sink_name), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(recording_rate),
                     QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=10")});
    if (!recorder_.waitForStarted(5000)) {
        why_not = QStringLiteral("parec did not start: %1").arg(recorder_.errorString());
        return false;
    }
    // Recording has begun once the first samples are in.
    QElapsedTimer waited;
    waited.start();
    while (recorded_.isEmpty()) {
        if (recorder_.state() == QProcess::NotRunning || waited.elapsed() > 5000) {
            why_not = QStringLiteral("parec recorded nothing: %1")
                          .arg(QString::fromUtf8(recorder_.readAllStandardError()));
            return false;
        }
        recorder_.waitForReadyRead(100);
    }
    return true;
}

void PrivateSoundServer::take_recorded()
{
    const double arrival = now();
    recorded_ += recorder_.readAllStandardOutput();
    const double frames = double(recorded_.size() / 2);
    // The last sample in was taken by now at the latest, so the first one was
    // taken at least this long before: the tightest of these bounds times
    // the recording.
    if (frames > 0)
        start_bounds_.push_back(arrival - frames / recording_rate);
}

Recording PrivateSoundServer::stop_recording(QString& trouble)
{
    take_recorded();
    recorder_.terminate();
    recorder_.waitForFinished(3000);
    QObject::disconnect(&recorder_, nullptr, nullptr, nullptr);

    Recording recording;
    recording.sample_rate = recording_rate;
    recording.started_at = *std::min_element(start_bounds_.begin(), start_bounds_.end());
    recording.samples.resize(std::size_t(recorded_.size() / 2));
    std::memcpy(recording.samples.data(), recorded_.constData(), recording.samples.size() * 2);

    // Samples the server dropped (a recorder that could not keep up) would
    // shift everything after them: the bounds of the last quarter would lie
    // later than those of the start.
    if (start_bounds_.size() >= 8) {
        const auto last_quarter = start_bounds_.end() - std::ptrdiff_t(start_bounds_.size() / 4);
        const double lost = *std::min_element(last_quarter, start_bounds_.end()) - recording.started_at;
        if (lost > 0.05)
            trouble = QStringLiteral("the recorder lost about %1 ms of samples").arg(int(lost * 1000));
    }
    return recording;
}

} // namespace test_support
