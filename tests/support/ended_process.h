#pragma once

// Ending a server the test started for itself.

#include <QProcess>

namespace test_support {

// Asks the process to end (SIGTERM), and kills it when it has not within
// wait_ms.
inline void end_process(QProcess& process, int wait_ms)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(wait_ms)) {
        process.kill();
        process.waitForFinished(wait_ms);
    }
}

} // namespace test_support
