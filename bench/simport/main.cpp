// bench-simport: how long one access of the simulated port takes, as Out32 makes it, with the port's locking
// (open-file-description locks around reads and writes of the state file) and with the locking it had before
// (the file mapped, a robust process-shared mutex inside it). The two run interleaved in one process.
#include "bench/timers/percentiles.h"
#include "drivers/sim/simport.h"
#include "port/registers.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The former state file: just what an access touched.
class MappedMutexPort {
public:
    explicit MappedMutexPort(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ftruncate(fd, sizeof(Shared)) != 0)
            std::exit(1);
        void* mapped = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        close(fd);
        if (mapped == MAP_FAILED)
            std::exit(1);
        shared_ = static_cast<Shared*>(mapped);
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        pthread_mutex_init(&shared_->mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~MappedMutexPort() { munmap(shared_, sizeof(Shared)); }

    void out(uint16_t address, uint8_t value)
    {
        if (pthread_mutex_lock(&shared_->mutex) == EOWNERDEAD)
            pthread_mutex_consistent(&shared_->mutex);
        if (address == DataPort)
            shared_->data = value;
        Shared::Record& slot = shared_->trace[shared_->traceCount % inpout::SimPort::kTraceCapacity];
        slot = {static_cast<uint64_t>(bench::monotonicNowNs()), address, value, 1};
        ++shared_->traceCount;
        pthread_mutex_unlock(&shared_->mutex);
    }

private:
    struct Shared {
        inpout::SimStateHeader header;
        pthread_mutex_t mutex;
        uint8_t data;
        uint64_t traceCount;
        struct Record {
            uint64_t monotonicNs;
            uint16_t address;
            uint8_t value;
            uint8_t write;
        } trace[inpout::SimPort::kTraceCapacity];
    };
    Shared* shared_;
};

template <typename Access>
int64_t timed(Access access)
{
    const int64_t start = bench::monotonicNowNs();
    access();
    return bench::monotonicNowNs() - start;
}

void print(const char* chain, const std::vector<int64_t>& ns)
{
    const bench::Samples samples(ns);
    std::printf("| %s | %.2f us | %.2f us | %.2f us | %.1f us |\n", chain, bench::us(samples.percentile(50)),
                bench::us(samples.percentile(99)), bench::us(samples.percentile(99.9)), bench::us(samples.max()));
}

} // namespace

int main(int argc, char** argv)
{
    const long accesses = bench::optionValue(argc, argv, "--accesses", 200000);
    std::string folder = (std::filesystem::temp_directory_path() / "bench-simport-XXXXXX").string();
    if (!mkdtemp(folder.data()))
        return 1;
    int code = 0;
    {
        MappedMutexPort former(folder + "/former");
        inpout::Refusal refusal;
        const auto now = inpout::SimPort::open(folder + "/sim-port", refusal);
        if (!now) {
            std::fprintf(stderr, "bench-simport: %s\n", refusal.reason.c_str());
            code = 1;
        } else {
            std::vector<int64_t> formerNs, outNs, inNs;
            for (long i = 0; i < accesses; ++i) {
                const auto value = static_cast<uint8_t>(i);
                formerNs.push_back(timed([&] { former.out(DataPort, value); }));
                outNs.push_back(timed([&] { now->out(DataPort, value); }));
                inNs.push_back(timed([&] { now->in(StatusPort); }));
            }
            std::printf("%ld accesses each, interleaved\n\n| access | p50 | p99 | p99.9 | max |\n|---|---|---|---|---|\n",
                        accesses);
            print("before: mapped file, robust shared mutex, Out32", formerNs);
            print("now: file locks, pread/pwrite, Out32", outNs);
            print("now: file locks, pread/pwrite, Inp32", inNs);
        }
    }
    std::filesystem::remove_all(folder);
    return code;
}
