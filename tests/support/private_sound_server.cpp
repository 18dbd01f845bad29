#include "support/private_sound_server.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>

#include <sched.h>
#include <sys/prctl.h>

#include "support/ended_process.h"

namespace test_support {

namespace {

constexpr int recording_rate = 44100;
const QString sink_name = QStringLiteral("digitroad_cues");

// The servers and the recorder end with the test, even one that crashes or
// is killed on a timeout. They run in real time where this user may have it
// (root, or a real-time limit), as a desktop's sound server does: on a
// machine busy with other work, the server's protocol thread and the
// recorder would otherwise fall behind, and what they lost would pass for a
// fault of the cues. The game's own player is left as it is.
void end_with_this_process(QProcess& process)
{
    process.setChildProcessModifier([] {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        sched_param real_time{};
        real_time.sched_priority = 20;
        ::sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &real_time);
    });
}

bool write_file(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool installed(const char* program) { return !QStandardPaths::findExecutable(QLatin1String(program)).isEmpty(); }

// pactl's answer, or empty when the server does not answer.
QString ask_server(const QStringList& arguments)
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), arguments);
    if (!pactl.waitForFinished(3000) || pactl.exitCode() != 0)
        return {};
    return QString::fromUtf8(pactl.readAllStandardOutput());
}

// PipeWire's null sink lives in the PipeWire daemon, so it outlasts a crash
// of the PulseAudio server in front of it, as a sound card would; and like a
// sound card it keeps the time. (Driven by PipeWire's dummy driver instead,
// a loaded machine's late wake-ups are lost time: the recording falls behind
// the clock by a tenth of a second at a time.) The graph runs in PipeWire's
// default quantum (1024 frames, 21 ms) at the least: the recorder's 10 ms
// would otherwise shrink it to 256, and on a loaded machine cycles that
// short are missed, with what they carried.
// Its memory is locked, and so is that of its PulseAudio server (below):
// on a machine short of memory, a real-time thread that waits for a page to
// come back from disk misses its cycle.
const char* pipewire_configuration = R"(context.properties = {
    default.clock.min-quantum = 1024
    default.clock.max-quantum = 1024
    mem.mlock-all = true
}
context.objects = [
    { factory = adapter
      args = {
          factory.name = support.null-audio-sink
          node.name = digitroad_cues
          media.class = Audio/Sink
          audio.position = [ FL FR ]
          node.driver = true
          priority.driver = 30000
      }
    }
]
)";

const char* pipewire_pulse_configuration = R"(context.properties = {
    mem.mlock-all = true
}
)";

// The session manager links streams to the null sink and to nothing of the
// machine's: no sound cards, cameras or Bluetooth devices.
const char* session_manager_main = "alsa_monitor.enabled = false\n"
                                   "v4l2_monitor.enabled = false\n"
                                   "libcamera_monitor.enabled = false\n";
const char* session_manager_bluetooth = "bluez_monitor.enabled = false\n";

// A session bus that starts no services of the machine's.
QByteArray bus_configuration(const QString& socket)
{
    return QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
        .arg(socket)
        .toUtf8();
}

} // namespace

// A short path: the server's socket lives in it.
PrivateSoundServer::PrivateSoundServer(Kind kind)
    : kind_(kind), folder_(QDir::tempPath() + QStringLiteral("/digitroad-sound-XXXXXX"))
{
}

double PrivateSoundServer::now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

QString PrivateSoundServer::name() const
{
    return kind_ == Kind::pulseaudio ? QStringLiteral("PulseAudio") : QStringLiteral("PipeWire");
}

QString PrivateSoundServer::missing_programs()
{
    for (const char* program : {"parec", "pactl"}) {
        if (!installed(program))
            return QStringLiteral("%1 is not installed (Debian package pulseaudio-utils)").arg(QLatin1String(program));
    }
    if (installed("pulseaudio"))
        return {};
    for (const char* program : {"pipewire", "pipewire-pulse", "wireplumber", "dbus-daemon"}) {
        if (!installed(program))
            return QStringLiteral("neither pulseaudio nor %1 is installed (Debian packages pulseaudio, or "
                                  "pipewire pipewire-pulse wireplumber dbus-daemon)")
                .arg(QLatin1String(program));
    }
    return {};
}

std::unique_ptr<PrivateSoundServer> PrivateSoundServer::start(QString& why_not)
{
    why_not = missing_programs();
    if (!why_not.isEmpty())
        return nullptr;
    const Kind kind = installed("pulseaudio") ? Kind::pulseaudio : Kind::pipewire;
    std::unique_ptr<PrivateSoundServer> server(new PrivateSoundServer(kind));
    if (!server->folder_.isValid()) {
        why_not = QStringLiteral("no temporary folder: %1").arg(server->folder_.errorString());
        return nullptr;
    }
    const QDir folder(server->folder_.path());
    for (const char* sub : {"runtime/pulse", "home", "config/pipewire/pipewire.conf.d", "config/pipewire/pipewire-pulse.conf.d",
                            "config/wireplumber/main.lua.d", "config/wireplumber/bluetooth.lua.d", "state"})
        folder.mkpath(QLatin1String(sub));
    QFile::setPermissions(folder.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString socket = folder.filePath(QStringLiteral("runtime/pulse/native"));
    const QString bus_socket = folder.filePath(QStringLiteral("runtime/bus"));
    const QString daemon_conf = folder.filePath(QStringLiteral("daemon.conf"));
    const QString client_conf = folder.filePath(QStringLiteral("client.conf"));
    const QString bus_conf = folder.filePath(QStringLiteral("bus.conf"));
    if (!write_file(daemon_conf, {}) || !write_file(client_conf, "autospawn = no\n") ||
        !write_file(bus_conf, bus_configuration(bus_socket)) ||
        !write_file(folder.filePath(QStringLiteral("config/pipewire/pipewire.conf.d/digitroad.conf")),
                    pipewire_configuration) ||
        !write_file(folder.filePath(QStringLiteral("config/pipewire/pipewire-pulse.conf.d/digitroad.conf")),
                    pipewire_pulse_configuration) ||
        !write_file(folder.filePath(QStringLiteral("config/wireplumber/main.lua.d/51-digitroad.lua")),
                    session_manager_main) ||
        !write_file(folder.filePath(QStringLiteral("config/wireplumber/bluetooth.lua.d/51-digitroad.lua")),
                    session_manager_bluetooth)) {
        why_not = QStringLiteral("cannot write into %1").arg(folder.path());
        return nullptr;
    }

    // Nothing of the machine's own sound set-up: no user configuration or
    // state, no session bus but the server's own, no display.
    QProcessEnvironment& environment = server->environment_;
    environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "PULSE_SERVER", "PULSE_SINK",
                             "PIPEWIRE_REMOTE", "PIPEWIRE_RUNTIME_DIR", "PIPEWIRE_CONFIG_DIR"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), folder.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), folder.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), folder.filePath(QStringLiteral("runtime/pulse")));
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), folder.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("PULSE_CONFIG"), daemon_conf);
    environment.insert(QStringLiteral("PULSE_CLIENTCONFIG"), client_conf);

    bool started = false;
    if (kind == Kind::pulseaudio) {
        // CI runs as root: a per-user daemon (not --system) still runs then,
        // with a warning. It takes real-time scheduling where it may, as a
        // desktop's does.
        started = server->start_process(
            server->daemon_, QStringLiteral("pulseaudio"),
            {QStringLiteral("--daemonize=no"), QStringLiteral("--system=false"), QStringLiteral("-n"),
             QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
             QStringLiteral("--use-pid-file=no"), QStringLiteral("--realtime=yes"),
             QStringLiteral("--high-priority=yes"), QStringLiteral("--log-target=stderr"),
             QStringLiteral("--log-level=warning"),
             // Without rewinds: a rewind rewrites what the sink already mixed,
             // after the monitor has passed it on.
             QStringLiteral("--load=module-null-sink sink_name=%1 norewinds=1").arg(sink_name),
             QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1 socket=%1").arg(socket)},
            why_not);
    } else {
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + bus_socket);
        started = server->start_pipewire_beside(why_not) &&
                  // Its socket is runtime/pulse/native.
                  server->start_process(server->daemon_, QStringLiteral("pipewire-pulse"), {}, why_not);
    }
    if (!started)
        return nullptr;

    // This process, and the recorder it starts, talk to that server only.
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    qputenv("PULSE_CLIENTCONFIG", client_conf.toUtf8());
    qunsetenv("PULSE_SINK");

    if (!server->wait_for_sink(why_not))
        return nullptr;
    return server;
}

bool PrivateSoundServer::start_process(QProcess& process, const QString& program, const QStringList& arguments,
                                       QString& why_not, const QProcessEnvironment* environment)
{
    process.setProcessEnvironment(environment ? *environment : environment_);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardOutputFile(QProcess::nullDevice());
    end_with_this_process(process);
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        why_not = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return false;
    }
    return true;
}

// The session bus first (the session manager wants one), then PipeWire, and
// once it listens its session manager (the PulseAudio server comes after:
// one started before PipeWire listens fails every client for good).
bool PrivateSoundServer::start_pipewire_beside(QString& why_not)
{
    const QDir folder(folder_.path());
    // PipeWire's messages go to a file, where they cannot hold it up, with
    // its nodes' news among them: a node that did not finish its part of a
    // cycle in time ("client too slow!") left a gap in what the sink mixed.
    graph_log_ = folder.filePath(QStringLiteral("pipewire.log"));
    pipewire_.setStandardErrorFile(graph_log_);
    QProcessEnvironment graph_environment = environment_;
    graph_environment.insert(QStringLiteral("PIPEWIRE_DEBUG"), QStringLiteral("W,pw.node:I"));
    const auto came_up = [this, &why_not](QProcess& process, const QString& socket, const QString& what) {
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(socket)) {
            if (process.waitForFinished(20) || waited.elapsed() > 10000) {
                why_not = QStringLiteral("%1 did not come up:\n%2").arg(what, QString::fromUtf8(process.readAllStandardError()));
                if (&process == &pipewire_)
                    why_not += QString::fromUtf8(graph_log_since(0));
                return false;
            }
        }
        return true;
    };
    return start_process(bus_, QStringLiteral("dbus-daemon"),
                         {QStringLiteral("--config-file=%1").arg(folder.filePath(QStringLiteral("bus.conf"))),
                          QStringLiteral("--nofork")},
                         why_not) &&
           came_up(bus_, folder.filePath(QStringLiteral("runtime/bus")), QStringLiteral("the private session bus")) &&
           start_process(pipewire_, QStringLiteral("pipewire"), {}, why_not, &graph_environment) &&
           came_up(pipewire_, folder.filePath(QStringLiteral("runtime/pipewire-0")), QStringLiteral("pipewire")) &&
           start_process(session_manager_, QStringLiteral("wireplumber"), {}, why_not);
}

// Up once the null sink is there and is where new streams go.
bool PrivateSoundServer::wait_for_sink(QString& why_not)
{
    QElapsedTimer waited;
    waited.start();
    while (!ask_server({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}).contains(sink_name) ||
           ask_server({QStringLiteral("get-default-sink")}).trimmed() != sink_name) {
        if (daemon_.waitForFinished(50) || waited.elapsed() > 20000) {
            why_not = QStringLiteral("the private %1 server did not come up:\n%2").arg(name(), daemon_log());
            return false;
        }
    }
    return true;
}

PrivateSoundServer::~PrivateSoundServer()
{
    for (QProcess* process : {&recorder_, &daemon_, &session_manager_, &pipewire_, &bus_})
        end_process(*process, 3000);
}

QString PrivateSoundServer::daemon_log()
{
    QString log;
    for (QProcess* process : {&bus_, &pipewire_, &session_manager_, &daemon_})
        log += QString::fromUtf8(process == &pipewire_ ? graph_log_since(0) : process->readAllStandardError());
    return log;
}

QByteArray PrivateSoundServer::graph_log_since(qint64 offset) const
{
    QFile log(graph_log_);
    if (graph_log_.isEmpty() || !log.open(QIODevice::ReadOnly) || !log.seek(offset))
        return {};
    return log.readAll();
}

void PrivateSoundServer::kill_server()
{
    daemon_.kill();
    daemon_.waitForFinished(3000);
}

bool PrivateSoundServer::restart_server(QString& why_not)
{
    // The same program and arguments, so the same socket.
    if (!start_process(daemon_, daemon_.program(), daemon_.arguments(), why_not))
        return false;
    return wait_for_sink(why_not);
}

bool PrivateSoundServer::start_recording(QString& why_not)
{
    recorded_.clear();
    start_bounds_.clear();
    graph_log_at_recording_ = graph_log_.isEmpty() ? 0 : QFileInfo(graph_log_).size();
    QObject::connect(&recorder_, &QProcess::readyReadStandardOutput, [this] { take_recorded(); });
    end_with_this_process(recorder_);
    // Through PipeWire the recorder takes 40 ms at a time: in 10 ms pieces,
    // on a loaded machine, it now and then lost 85 ms of the recording.
    recorder_.start(QStringLiteral("parec"),
                    {QStringLiteral("--device=%1.monitor").arg(sink_name), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(recording_rate),
                     QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=%1").arg(kind_ == Kind::pipewire ? 40 : 10)});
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
    // Everything up to now is waited for: on a busy machine the recorder's
    // samples may come in a second or more behind, and the last plays with
    // them.
    const double until = now();
    take_recorded();
    QElapsedTimer waited;
    waited.start();
    while (!start_bounds_.empty() &&
           *std::min_element(start_bounds_.begin(), start_bounds_.end()) + double(recorded_.size() / 2) / recording_rate < until &&
           recorder_.state() == QProcess::Running && waited.elapsed() < 10000) {
        recorder_.waitForReadyRead(50);
        take_recorded();
    }
    recorder_.terminate();
    recorder_.waitForFinished(3000);
    QObject::disconnect(&recorder_, nullptr, nullptr, nullptr);

    Recording recording;
    recording.sample_rate = recording_rate;
    recording.started_at = *std::min_element(start_bounds_.begin(), start_bounds_.end());
    recording.samples.resize(std::size_t(recorded_.size() / 2));
    std::memcpy(recording.samples.data(), recorded_.constData(), recording.samples.size() * 2);

    // Samples the server dropped would shift everything after them: the
    // bounds of the last quarter would lie later than those of the start. A
    // machine so busy that it holds even real-time threads up for a tenth of
    // a second makes PipeWire skip the cycles it could not finish in time.
    if (start_bounds_.size() >= 8) {
        const auto last_quarter = start_bounds_.end() - std::ptrdiff_t(start_bounds_.size() / 4);
        const double lost = *std::min_element(last_quarter, start_bounds_.end()) - recording.started_at;
        if (lost > 0.05)
            trouble = QStringLiteral("the recording lost about %1 ms of samples").arg(int(lost * 1000));
    }
    // A cycle that a node of the graph (the PulseAudio server's stream of the
    // cues, or the recorder's) missed is a gap in what the sink mixed: the
    // server, not the cue, ran late.
    if (trouble.isEmpty()) {
        // "(parec-45) client too slow! rate:1024/48000 pos:49152 status:triggered"
        static const QRegularExpression too_slow(QStringLiteral(R"(\(([^)]*)\) client too slow)"));
        const QRegularExpressionMatch late = too_slow.match(QString::fromUtf8(graph_log_since(graph_log_at_recording_)));
        if (late.hasMatch())
            trouble = QStringLiteral("PipeWire's graph missed a cycle, %1 too slow").arg(late.captured(1));
    }
    return recording;
}

} // namespace test_support
