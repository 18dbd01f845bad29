// The system printer against a real CUPS scheduler of its own: a private cupsd
// in a temporary folder, listening only on a socket there, with four queues
// that print to /dev/null. One takes jobs, one rejects them (cupsreject), one
// is stopped (cupsdisable) and one says it accepts jobs but refuses each new
// one, its user's print quota being used up. Each test makes one of them the
// default printer and prints a help topic as the help viewer's "Print" does.
//
// CTest runs this program on its own; it exits with 77 (skipped) and says why
// when no scheduler can be started on this machine.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cups/cups.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shell/help_text.h"
#include "shell/help_topics.h"
#include "shell/system_printer.h"
#include "support/ended_process.h"
#include "support/pdf_text.h"
#include "support/screen_fixture.h"
#include "support/test_application.h"

namespace {

using namespace test_support;

QString find_tool(const char* name)
{
    return QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/sbin", "/usr/local/sbin"});
}

class PrivateCups {
public:
    // Empty once the scheduler answers with its queues in place; otherwise
    // why it could not be started.
    std::string start()
    {
        for (const char* tool : {"cupsd", "lpadmin", "lpstat", "lp", "cupsaccept", "cupsreject", "cupsdisable"})
            if (find_tool(tool).isEmpty())
                return std::string(tool) +
                       " is not installed (tools/install-deps installs cups-daemon and cups-client)";
        if (!folder_.isValid())
            return "no temporary folder";
        // The scheduler's own processes may run as another user.
        QFile::setPermissions(folder_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                  QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                  QFile::ExeOther);
        for (const char* folder : {"home", "tmp"})
            QDir(folder_.path()).mkpath(folder);

        // Every CUPS client in this process and its children talks to this
        // scheduler, with no default of the user's own in the way.
        qputenv("CUPS_SERVER", socket().toLocal8Bit());
        qputenv("HOME", path("home").toLocal8Bit());
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");

        if (!write_file("cupsd.conf", cupsd_conf()) || !write_file("cups-files.conf", cups_files_conf()))
            return "cannot write the configuration in " + folder_.path().toStdString();
        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        cupsd_.start(find_tool("cupsd"), {"-f", "-c", path("cupsd.conf"), "-s", path("cups-files.conf")});
        if (!cupsd_.waitForStarted(5000))
            return "cupsd did not start: " + cupsd_.errorString().toStdString();

        QElapsedTimer waited;
        waited.start();
        while (!answers()) {
            // Waiting on the process also notices when it has ended.
            if (cupsd_.waitForFinished(20) || waited.elapsed() > 15000)
                return "cupsd did not come up (exit code " + std::to_string(cupsd_.exitCode()) +
                       "): " + cupsd_.readAll().toStdString() + error_log();
        }
        for (const char* queue : {"accepting", "rejecting", "stopped", "refusing"})
            if (!admin("lpadmin", {"-p", queue, "-v", "file:///dev/null", "-E"}))
                return "lpadmin could not add the queue " + std::string(queue) + error_log();
        if (!admin("cupsreject", {"-r", "Paper tray removed", "rejecting"}) ||
            !admin("cupsdisable", {"-r", "Out of toner", "stopped"}))
            return "the queues could not be rejected and stopped" + error_log();
        // A print quota of 1 KB a week, used up by a first job.
        if (!admin("lpadmin", {"-p", "refusing", "-o", "job-k-limit=1", "-o", "job-quota-period=604800"}) ||
            !write_file("quota.txt", "A first job that uses up the quota.\n") ||
            !admin("lp", {"-d", "refusing", path("quota.txt")}))
            return "the quota could not be used up" + error_log();
        return {};
    }

    void stop() { end_process(cupsd_, 5000); }

    ~PrivateCups() { stop(); }

    // Runs an administration tool against this scheduler; false when it fails.
    bool admin(const char* tool, QStringList arguments, std::string* output = nullptr)
    {
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(find_tool(tool), QStringList{"-h", socket()} + arguments);
        const bool ok = run.waitForFinished(10000) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
        const std::string said = run.readAll().toStdString();
        if (output)
            *output = said;
        else if (!ok)
            std::cerr << tool << ' ' << arguments.join(' ').toStdString() << ": " << said;
        return ok;
    }

    // The file of a job as the scheduler keeps it after printing.
    QString job_file(int job) const { return path(QString::asprintf("spool/d%05d-001", job)); }

private:
    QString path(const QString& name) const { return folder_.filePath(name); }
    QString socket() const { return path("cups.sock"); }

    bool answers()
    {
        if (!QFile::exists(socket()))
            return false;
        std::string said;
        return admin("lpstat", {"-r"}, &said) && said.find("is running") != std::string::npos;
    }

    bool write_file(const QString& name, const QString& text) const
    {
        QFile file(path(name));
        const QByteArray bytes = text.toUtf8();
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    std::string error_log() const
    {
        QFile log(path("error_log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return "\n" + log.readAll().right(2000).toStdString();
    }

    QString cupsd_conf() const
    {
        return "Listen " + socket() +
               "\n"
               "LogLevel warn\n"
               "Browsing No\n"
               "WebInterface No\n"
               "DefaultAuthType None\n"
               // Kept so that a test can read back what was printed.
               "PreserveJobFiles Yes\n"
               "PreserveJobHistory Yes\n"
               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
               "<Policy default>\n"
               "  JobPrivateAccess all\n  JobPrivateValues none\n"
               "  SubscriptionPrivateAccess all\n  SubscriptionPrivateValues none\n"
               "  <Limit All>\n    Order deny,allow\n  </Limit>\n"
               "</Policy>\n";
    }

    QString cups_files_conf() const
    {
        return "ServerRoot " + folder_.path() + "\nRequestRoot " + path("spool") + "\nCacheDir " + path("cache") +
               "\nStateDir " + path("state") + "\nTempDir " + path("tmp") + "\nErrorLog " + path("error_log") +
               "\nAccessLog " + path("access_log") + "\nPageLog " + path("page_log") + "\n";
    }

    QTemporaryDir folder_{"/tmp/droad-cups-XXXXXX"};
    QProcess cupsd_;
};

PrivateCups* cups = nullptr;

struct Job {
    int id = 0;
    std::string title;
    std::string format;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

std::vector<Job> jobs_of(const char* queue)
{
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue, 0, CUPS_WHICHJOBS_ALL);
    std::vector<Job> found;
    for (int i = 0; i < count; ++i)
        found.push_back({jobs[i].id, jobs[i].title, jobs[i].format, jobs[i].state});
    cupsFreeJobs(count, jobs);
    return found;
}

// The queue's job with this id once the scheduler has finished with it.
std::optional<Job> finished_job(const char* queue, int id)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 15000) {
        for (const Job& job : jobs_of(queue))
            if (job.id == id && job.state >= IPP_JSTATE_STOPPED)
                return job;
        QThread::msleep(20);
    }
    return std::nullopt;
}

std::vector<int> ids(const std::vector<Job>& jobs)
{
    std::vector<int> found;
    for (const Job& job : jobs)
        found.push_back(job.id);
    return found;
}

// The help viewer over the real system printer, with the message boxes recorded.
class CupsPrinting : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        state.set_defaults();
        printing_platform_ = std::make_unique<Platform>(
            Platform{doubles.clock, doubles.random, doubles.sound, doubles.beeper, doubles.dialogs, printer_});
        shell_ = std::make_unique<Shell>(*printing_platform_, state);
    }

    void TearDown() override
    {
        // The shell and its windows go before the platform they were built on.
        ScreenTest::TearDown();
        printing_platform_.reset();
    }

    static void use_printer(const char* queue) { ASSERT_TRUE(cups->admin("lpadmin", {"-d", queue})); }

    // "Print" in the viewer showing the topic.
    void print_topic(int topic)
    {
        shell().show_help_topic(topic);
        QWidget* viewer = shell().help_viewer();
        ASSERT_NE(viewer, nullptr);
        QTest::mouseClick(viewer->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    }

    SystemPrinter printer_;
    std::unique_ptr<Platform> printing_platform_;
};

TEST_F(CupsPrinting, AcceptingQueuePrintsTheTopicWithoutAMessage)
{
    use_printer("accepting");
    const std::vector<int> before = ids(jobs_of("accepting"));
    print_topic(17);
    EXPECT_TRUE(doubles.dialogs.shown.empty()) << doubles.dialogs.shown[0].text;

    std::vector<Job> jobs = jobs_of("accepting");
    std::erase_if(jobs, [&](const Job& job) { return std::ranges::find(before, job.id) != before.end(); });
    ASSERT_EQ(jobs.size(), 1u) << "one new job";
    const std::optional<Job> job = finished_job("accepting", jobs[0].id);
    ASSERT_TRUE(job);
    EXPECT_EQ(job->state, IPP_JSTATE_COMPLETED);
    EXPECT_EQ(job->title, "Scoring");
    EXPECT_EQ(job->format, "application/pdf");

    // What the queue was given: the title, an empty line, then the text,
    // which opens with a line end of its own.
    std::vector<std::string> printed = text_lines(pdf_pages(cups->job_file(job->id)));
    const std::vector<std::string> text = printed_help_lines(find_help_topic(17)->text);
    ASSERT_GE(printed.size(), 4u);
    EXPECT_EQ(printed[0], "Scoring");
    EXPECT_EQ(printed[1], "");
    EXPECT_EQ(printed[2], "");
    EXPECT_EQ(printed[3], text[1]);
    // On the queue's own paper, with the same ordinary margins as any printout.
    const std::vector<PdfPageText> pages = pdf_text_places(cups->job_file(job->id));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NEAR(pages[0].text.left(), 25 * points_per_mm, points_per_mm);
    EXPECT_NEAR(pages[0].text.top(), 25 * points_per_mm, points_per_mm);
}

struct RefusedCase {
    const char* queue;
    const char* reason;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.queue;
}

class RefusedJob : public CupsPrinting, public ::testing::WithParamInterface<RefusedCase> {};

// Regression: Qt's CUPS engine reported success whatever the queue answered,
// so "Print" on a queue that turned the job away showed nothing and printed nothing.
TEST_P(RefusedJob, ShowsThePrintBoxAndLeavesNoJobBehind)
{
    const char* queue = GetParam().queue;
    use_printer(queue);
    const std::vector<int> before = ids(jobs_of(queue));
    print_topic(2);

    ASSERT_EQ(doubles.dialogs.shown.size(), 1u);
    const ScriptedDialogs::Shown& box = doubles.dialogs.shown[0];
    EXPECT_EQ(box.title, "Print");
    EXPECT_EQ(box.icon, MessageIcon::exclamation);
    EXPECT_FALSE(box.question);
    EXPECT_THAT(box.text, ::testing::HasSubstr("The help topic \"Two or more matches explained\" was not printed."));
    EXPECT_THAT(box.text, ::testing::HasSubstr(std::string("\"") + queue + "\""));
    EXPECT_THAT(box.text, ::testing::HasSubstr(GetParam().reason));
    EXPECT_EQ(ids(jobs_of(queue)), before) << "no job waits in the queue to print later";
    EXPECT_TRUE(shell().help_viewer()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Queues, RefusedJob,
    ::testing::Values(RefusedCase{"rejecting", "is not accepting print jobs (\"Paper tray removed\")."},
                      RefusedCase{"stopped", "is stopped (\"Out of toner\")."},
                      // The scheduler's own words follow, in the user's language.
                      RefusedCase{"refusing", "refused the job: "}),
    [](const auto& info) { return std::string(info.param.queue); });

TEST_F(CupsPrinting, PrintersWithoutADefaultAskForOne)
{
    ASSERT_TRUE(cups->admin("lpadmin", {"-p", "removed", "-v", "file:///dev/null", "-E"}));
    use_printer("removed");
    ASSERT_TRUE(cups->admin("lpadmin", {"-x", "removed"}));
    const PrintResult result = SystemPrinter().print_document("Title", {"text"});
    EXPECT_EQ(result.outcome, PrintOutcome::failed);
    EXPECT_THAT(result.detail, ::testing::HasSubstr("No printer is chosen as the default"));
}

TEST_F(CupsPrinting, PrintingAgainOnceTheQueueAcceptsWorks)
{
    ASSERT_TRUE(cups->admin("lpadmin", {"-p", "reopened", "-v", "file:///dev/null", "-E"}));
    ASSERT_TRUE(cups->admin("cupsreject", {"reopened"}));
    use_printer("reopened");
    SystemPrinter printer;
    EXPECT_EQ(printer.print_document("Title", {"text"}).outcome, PrintOutcome::failed);
    ASSERT_TRUE(cups->admin("cupsaccept", {"reopened"}));
    const PrintResult result = printer.print_document("Title", {"text"});
    EXPECT_EQ(result.outcome, PrintOutcome::printed) << result.detail;
}

} // namespace

int main(int argc, char* argv[])
{
    test_support::TestApplication app(argc, argv);

    PrivateCups scheduler;
    const std::string why_not = scheduler.start();
    if (!why_not.empty()) {
        std::cout << "SKIPPED: no private CUPS scheduler could be started here: " << why_not << std::endl;
        return 77;
    }
    cups = &scheduler;
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    scheduler.stop();
    return result;
}
