// bench-simport: how long one access of the simulated port takes, as Out32 makes it: the mapped, lock-free port
// against the locked design it replaced (an open-file-description lock around a read and two writes of the state
// file), kept here as a chain, and one trivial system call as the floor. Hot (back to back) and the first access
// after a pause of 50-150 ms, as a script's or the generator's accesses come; the chains interleaved in one
// process, each figure as min / median / max over the runs.
#include "bench/runranges.h"
#include "bench/timers/percentiles.h"
#include "drivers/sim/ofdlock.h"
#include "drivers/sim/simport.h"
#include "port/registers.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The locked design's access: lock, read header and registers, write the trace record and the registers, unlock.
class LockedDesign {
public:
    explicit LockedDesign(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (fd_ < 0 || ftruncate(fd_, kSize) != 0)
            std::exit(1);
    }
    ~LockedDesign() { close(fd_); }

    void out(uint8_t value)
    {
        inpout::lockByteWithin(fd_, inpout::kAccessLockByte, inpout::LockKind::Exclusive, 1000);
        uint8_t head[80];
        (void)!pread(fd_, head, sizeof head, 0);
        head[64] = value;
        uint64_t& count = *reinterpret_cast<uint64_t*>(head + 72);
        const uint64_t record[2] = {static_cast<uint64_t>(bench::monotonicNowNs()), value};
        (void)!pwrite(fd_, record, sizeof record, 80 + (count++ % 4096) * sizeof record);
        (void)!pwrite(fd_, head + 64, 16, 64);
        inpout::unlockByte(fd_, inpout::kAccessLockByte);
    }

private:
    static constexpr off_t kSize = 80 + 4096 * 16;
    int fd_;
};

struct Chain {
    const char* name;
    std::function<void(uint8_t)> access;
    std::vector<double> hotP50, hotP99, pausedP50, pausedMax; // one figure a run, in us
};

template <typename Access>
int64_t timed(Access&& access)
{
    const int64_t start = bench::monotonicNowNs();
    access();
    return bench::monotonicNowNs() - start;
}

void run(std::vector<Chain>& chains, long accesses, long pauses, std::mt19937& random)
{
    std::vector<std::vector<int64_t>> hot(chains.size()), paused(chains.size());
    for (long i = 0; i < accesses; ++i)
        for (size_t c = 0; c < chains.size(); ++c)
            hot[c].push_back(timed([&] { chains[c].access(static_cast<uint8_t>(i)); }));
    std::uniform_int_distribution<int> pauseMs(50, 150);
    for (long i = 0; i < pauses; ++i)
        for (size_t k = 0; k < chains.size(); ++k) {
            const size_t c = (k + static_cast<size_t>(i)) % chains.size(); // each chain first in turn
            usleep(static_cast<useconds_t>(pauseMs(random) * 1000));
            paused[c].push_back(timed([&] { chains[c].access(static_cast<uint8_t>(i)); }));
        }
    for (size_t c = 0; c < chains.size(); ++c) {
        const bench::Samples h(hot[c]), p(paused[c]);
        chains[c].hotP50.push_back(bench::us(h.percentile(50)));
        chains[c].hotP99.push_back(bench::us(h.percentile(99)));
        chains[c].pausedP50.push_back(bench::us(p.percentile(50)));
        chains[c].pausedMax.push_back(bench::us(p.max()));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const long runs = std::max(5L, bench::optionValue(argc, argv, "--runs", 5));
    const long accesses = bench::optionValue(argc, argv, "--accesses", 100000);
    const long pauses = bench::optionValue(argc, argv, "--pauses", 20);
    const char* where = std::getenv("BENCH_SIMPORT_DIR"); // a tmpfs or an ext4 folder; /tmp by default
    std::string folder = ((where && *where) ? std::filesystem::path(where) : std::filesystem::temp_directory_path()) /
                         "bench-simport-XXXXXX";
    if (!mkdtemp(folder.data()))
        return 1;
    int code = 0;
    {
        LockedDesign locked(folder + "/locked");
        inpout::Refusal refusal;
        const auto port = inpout::SimPort::open(folder + "/sim-port", refusal);
        if (!port) {
            std::fprintf(stderr, "bench-simport: %s\n", refusal.reason.c_str());
            code = 1;
        } else {
            std::vector<Chain> chains {
                {"mapped, lock-free (now), Out32", [&](uint8_t v) { port->out(DataPort, v); }, {}, {}, {}, {}},
                {"file lock, pread/pwrite (before), Out32", [&](uint8_t v) { locked.out(v); }, {}, {}, {}, {}},
                {"one trivial system call (getppid)", [](uint8_t) { (void)syscall(SYS_getppid); }, {}, {}, {}, {}},
            };
            std::mt19937 random(12345);
            std::printf("state files in %s; %ld runs of %ld hot accesses and %ld after a 50-150 ms pause, per chain\n",
                        folder.c_str(), runs, accesses, pauses);
            std::printf("%s, before\n", bench::machineLoad().c_str());
            for (long r = 0; r < runs; ++r)
                run(chains, accesses, pauses, random);
            std::printf("%s, after\n", bench::machineLoad().c_str());
            std::printf("\nmin / median / max over the runs\n\n| chain | hot p50 | hot p99 | after a pause p50 | after a pause max |\n"
                        "|---|---|---|---|---|\n");
            for (const Chain& chain : chains) {
                std::printf("| %s | ", chain.name);
                std::printf("%s us", bench::spread(chain.hotP50, "%.2f").c_str());
                std::printf(" | ");
                std::printf("%s us", bench::spread(chain.hotP99, "%.2f").c_str());
                std::printf(" | ");
                std::printf("%s us", bench::spread(chain.pausedP50, "%.1f").c_str());
                std::printf(" | ");
                std::printf("%s us", bench::spread(chain.pausedMax, "%.0f").c_str());
                std::printf(" |\n");
            }
        }
    }
    std::filesystem::remove_all(folder);
    return code;
}
