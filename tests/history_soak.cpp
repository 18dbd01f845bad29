// A long randomised run of many copies of the game appending to one history
// file while they are stopped (kill -STOP, so the others wait the lock out
// and go on without it), resumed and killed (kill -KILL, also inside their
// writes, which are cut in two pieces at a random byte to give a kill room to
// land between them). At the end every record a copy was told was saved must
// read back exactly once.
//
// Run by hand, not by CTest:  build/tests/history_soak [seconds] [copies]
// (defaults 30 and 6). It works in a folder of its own under the temporary
// folder and removes it at the end. It prints its figures and exits 0 when no
// saved record was lost or read twice and no line read as a game that no
// copy wrote; otherwise 1, leaving the folder for a look.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/game_history.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// What a copy tells the soak through the pipe: a record saved, or one whose
// append reported a failure.
constexpr std::uint64_t failed_flag = std::uint64_t{1} << 63;

std::string name_of(std::uint64_t id)
{
    return "W" + std::to_string(id);
}

// A copy's write: sometimes after a pause (widening the moment between the
// look at the last byte and the write), and often in two pieces cut at a
// random byte with a pause between them.
class ShakyWrite {
public:
    explicit ShakyWrite(std::uint32_t seed) : random_(seed) {}
    long operator()(int fd, const char* data, std::size_t size)
    {
        if (chance(4))
            std::this_thread::sleep_for(std::chrono::microseconds(random_() % 2000));
        if (size < 2 || !chance(2))
            return write_to_file(fd, data, size);
        const long taken = write_to_file(fd, data, 1 + random_() % (size - 1));
        std::this_thread::sleep_for(std::chrono::microseconds(random_() % 1000));
        return taken;
    }

private:
    bool chance(unsigned in) { return random_() % in == 0; }
    std::mt19937 random_;
};

[[noreturn]] void run_copy(std::uint64_t copy_number, int acks)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    std::mt19937 random(static_cast<std::uint32_t>(copy_number * 7919 + ::getpid()));
    ShakyWrite write(random());
    for (std::uint64_t n = 0;; ++n) {
        const std::uint64_t id = copy_number * 1'000'000 + n;
        const GameRecord record{name_of(id), "03-14-2001", std::int16_t(1 + n % 11), n % 2 == 0,
                                std::int16_t(n % 3000), 1000};
        const bool saved = append_record_to_file(game_history_file, record, std::ref(write)).ok();
        const std::uint64_t ack = saved ? id : id | failed_flag;
        if (::write(acks, &ack, sizeof ack) != sizeof ack)
            ::_exit(1);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    }
}

struct Copy {
    pid_t pid = -1;
    Clock::time_point stopped_until{}; // while stopped
    bool stopped = false;
};

class Soak {
public:
    Soak(int copies, std::uint32_t seed) : random_(seed)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            std::exit(2);
        acks_ = ends[0];
        acks_in_ = ends[1];
        ::fcntl(acks_, F_SETFL, O_NONBLOCK);
        copies_.resize(static_cast<std::size_t>(copies));
        for (Copy& copy : copies_)
            start(copy);
    }

    void run_for(std::chrono::seconds length)
    {
        const Clock::time_point end = Clock::now() + length;
        while (Clock::now() < end) {
            read_acks();
            std::this_thread::sleep_for(std::chrono::milliseconds(1 + random_() % 20));
            for (Copy& copy : copies_)
                if (copy.stopped && Clock::now() >= copy.stopped_until) {
                    if (chance(2)) {
                        ::kill(copy.pid, SIGCONT);
                        copy.stopped = false;
                    } else {
                        restart(copy);
                    }
                }
            Copy& copy = copies_[random_() % copies_.size()];
            if (copy.stopped)
                continue;
            const unsigned roll = random_() % 10;
            if (roll < 3) {
                restart(copy);
            } else if (roll < 4) {
                ::kill(copy.pid, SIGSTOP);
                copy.stopped = true;
                copy.stopped_until = Clock::now() + std::chrono::milliseconds(200 + random_() % 2300);
                ++stops_;
            }
        }
        for (Copy& copy : copies_)
            end_copy(copy);
        read_acks();
    }

    // Reads the file and prints the figures; whether all is well.
    bool check(const std::string& folder) const
    {
        std::map<std::uint64_t, int> times_read;
        long long records = 0;
        long long strangers = 0;
        const HistoryResult result = scan_game_history(game_history_file, [&](const GameRecordView& record) {
            ++records;
            const std::string name(record.name);
            if (name.size() < 2 || name[0] != 'W' ||
                name.find_first_not_of("0123456789", 1) != std::string::npos)
                ++strangers;
            else
                ++times_read[std::stoull(name.substr(1))];
        });
        if (!result.ok())
            std::printf("reading failed: %s\n", result.error.c_str());

        std::vector<std::uint64_t> saved = saved_;
        std::sort(saved.begin(), saved.end());
        long long lost = 0;
        long long twice = 0;
        long long unacknowledged = 0;
        for (const auto& [id, count] : times_read) {
            twice += count > 1;
            unacknowledged += !std::binary_search(saved.begin(), saved.end(), id);
        }
        for (const std::uint64_t id : saved)
            lost += !times_read.contains(id);

        // Lines closed off behind a cut record ("#CUT#" CR LF), and records
        // spoiled after they were found glued behind one (their CR turned into '#').
        long long lines = 0;
        long long closed_off = 0;
        long long spoiled = 0;
        std::string last_three = "   ";
        for (std::FILE* file = std::fopen(game_history_file, "rb"); file;) {
            const int c = std::fgetc(file);
            if (c == EOF) {
                std::fclose(file);
                break;
            }
            if (c == '\n') {
                ++lines;
                closed_off += last_three.ends_with("#\r");
                spoiled += last_three[2] == '#' && last_three[1] >= '0' && last_three[1] <= '9';
            }
            last_three = last_three.substr(1) + char(c);
        }

        std::printf("copies started %lld, stopped %lld times, killed %lld times\n", started_, stops_, kills_);
        std::printf("appends reported saved %zu, reported failed %lld\n", saved_.size(), failed_);
        std::printf("lines %lld, records read %lld, lines read as no record %lld\n", lines, records,
                    lines - records);
        std::printf("of those, closed off behind a cut record %lld, spoiled when found glued %lld\n", closed_off,
                    spoiled);
        std::printf("saved records lost %lld, read more than once %lld\n", lost, twice);
        std::printf("records read that no copy was told were saved (killed before it heard) %lld\n",
                    unacknowledged);
        std::printf("records of names no copy wrote %lld\n", strangers);
        const bool well = result.ok() && lost == 0 && twice == 0 && strangers == 0 && !saved_.empty();
        std::printf("%s\n", well ? "PASS" : ("FAIL (the file is left in " + folder + ")").c_str());
        return well;
    }

private:
    bool chance(unsigned in) { return random_() % in == 0; }

    void start(Copy& copy)
    {
        const std::uint64_t number = static_cast<std::uint64_t>(++started_);
        copy = Copy{};
        copy.pid = ::fork();
        if (copy.pid == 0) {
            ::close(acks_);
            run_copy(number, acks_in_);
        }
    }

    void end_copy(Copy& copy)
    {
        ::kill(copy.pid, SIGKILL);
        ::waitpid(copy.pid, nullptr, 0);
    }

    void restart(Copy& copy)
    {
        end_copy(copy);
        ++kills_;
        start(copy);
    }

    void read_acks()
    {
        std::uint64_t ack = 0;
        while (::read(acks_, &ack, sizeof ack) == sizeof ack) {
            if (ack & failed_flag)
                ++failed_;
            else
                saved_.push_back(ack);
        }
    }

    std::mt19937 random_;
    int acks_ = -1;
    int acks_in_ = -1;
    std::vector<Copy> copies_;
    std::vector<std::uint64_t> saved_;
    long long started_ = 0;
    long long stops_ = 0;
    long long kills_ = 0;
    long long failed_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    const int copies = argc > 2 ? std::atoi(argv[2]) : 6;
    if (seconds <= 0 || copies <= 0) {
        std::fprintf(stderr, "usage: %s [seconds] [copies]\n", argv[0]);
        return 2;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "digitroad-history-soak-XXXXXX").string();
    if (!::mkdtemp(folder.data()))
        return 2;
    std::filesystem::current_path(folder);
    if (!ensure_history_file(game_history_file).ok())
        return 2;

    const std::uint32_t seed = std::random_device{}();
    std::printf("%d copies for %d s, seed %u\n", copies, seconds, seed);
    Soak soak(copies, seed);
    soak.run_for(std::chrono::seconds(seconds));
    const bool well = soak.check(folder);
    if (well)
        std::filesystem::remove_all(folder);
    return well ? 0 : 1;
}
