// The control socket's speed, side by side in one run on lptrun --serve over a private simulated port:
// get_status round trips from C++ and from the Python client against a bare Unix-socket echo from Python,
// pulse width error on the real timers, and set_data throughput from one client. Each figure is measured in
// every round and printed as min / median / max over the rounds, with the machine's load.
#include "bench/control/lineclient.h"
#include "bench/timers/percentiles.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Handed to posix_spawn, so that the server inherits the variables main() sets.
extern char** environ;

namespace {

// Both the width asked for and the width subtracted from the measured one.
constexpr int kPulseMs = 2;

// Lets lptrun be found beside this program whatever the working directory is. readlink() writes no
// terminator, so its length cuts the string, and a failure (-1) leaves it empty.
std::string folderOfThisProgram()
{
    std::string self(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
    self.resize(size_t(std::max<ssize_t>(length, 0)));
    return self.substr(0, self.rfind('/'));
}

// Finds a number in a one-line JSON reply without parsing it; -1 when the name is absent. The
// opening quote in the search keeps "t_ns" from matching inside "end_t_ns", and the 3 skips two
// quotes and the colon. There must be no space before the colon.
int64_t field(const std::string& line, const std::string& name)
{
    const size_t at = line.find("\"" + name + "\":");
    return at == std::string::npos ? -1 : std::strtoll(line.c_str() + at + name.size() + 3, nullptr, 10);
}

// Starts args[0] by its path, without a PATH search, and gives -1 on failure. args must not be
// empty; the pointers in argv borrow its strings, which outlive the call.
pid_t spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

// The first line a command prints.
std::string outputOf(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char line[256];
        if (std::fgets(line, sizeof line, pipe))
            output = line;
        ::pclose(pipe);
    }
    return output;
}

using Figures = std::map<std::string, std::vector<double>>;

void roundTrips(bench::LineClient& client, long count, Figures& figures)
{
    std::vector<int64_t> samples;
    // The first 100 trips only warm up both sides and are not sampled: a count of 2000 sends 2100
    // requests.
    for (long i = 0; i < count + 100; ++i) {
        const int64_t start = bench::monotonicNowNs();
        client.send("{\"cmd\":\"get_status\",\"id\":1}\n");
        client.readLine();
        if (i >= 100)
            samples.push_back(bench::monotonicNowNs() - start);
    }
    const bench::Samples sorted(std::move(samples));
    figures["get_status C++ p50 us"].push_back(bench::us(sorted.percentile(50)));
    figures["get_status C++ p99 us"].push_back(bench::us(sorted.percentile(99)));
}

// The script prints two times in nanoseconds, so 52300 is stored as 52.3 us. When they can't be
// read, nothing is added: the figure has one value less, or no row at all, and main() never meets
// an empty list.
void python(const std::string& args, const std::string& name, Figures& figures)
{
    const std::string command = "PYTHONPATH=" LPT_PYTHON_CLIENT " python3 " LPT_ROUNDTRIP_SCRIPT " " + args;
    long long p50 = 0, p99 = 0;
    if (std::sscanf(outputOf(command).c_str(), "%lld %lld", &p50, &p99) != 2)
        return;
    figures[name + " p50 us"].push_back(double(p50) / 1000.0);
    figures[name + " p99 us"].push_back(double(p99) / 1000.0);
}

void pulseWidths(bench::LineClient& client, long count, Figures& figures)
{
    std::vector<int64_t> errors;
    for (long i = 0; i < count; ++i) {
        client.send("{\"cmd\":\"pulse\",\"value\":1,\"then\":0,\"ms\":" + std::to_string(kPulseMs) + "}\n");
        const std::string reply = client.readLine();
        // The distance from the asked width, early or late alike: t_ns 1000000 and end_t_ns
        // 3050000 give 2050000 - 2000000, an error of 50 us.
        errors.push_back(std::llabs(field(reply, "end_t_ns") - field(reply, "t_ns") - kPulseMs * 1000000LL));
    }
    const bench::Samples sorted(std::move(errors));
    figures["pulse width error p50 us"].push_back(bench::us(sorted.percentile(50)));
    figures["pulse width error p99 us"].push_back(bench::us(sorted.percentile(99)));
}

// Requests kept in flight a window at a time, as a program streaming writes keeps them.
void throughput(bench::LineClient& client, long count, Figures& figures)
{
    constexpr long kWindow = 64;
    const int64_t start = bench::monotonicNowNs();
    long sent = 0, answered = 0;
    while (answered < count) {
        // Fills the window to 64 at first, then sends one request for each answer read. Without
        // the limit, unread answers could pile up until both ends block. Once everything is sent,
        // the outer loop only drains the remaining answers.
        for (; sent < count && sent - answered < kWindow; ++sent)
            client.send("{\"cmd\":\"set_data\",\"value\":" + std::to_string(sent & 0xFF) + "}\n");
        client.readLine();
        ++answered;
    }
    const double seconds = double(bench::monotonicNowNs() - start) / 1e9;
    figures["set_data requests/s"].push_back(double(count) / seconds);
}

} // namespace

int main(int argc, char** argv)
{
    // Fewer than five rounds are raised to five.
    const long rounds = std::max(5L, bench::optionValue(argc, argv, "--rounds", 5));
    const long count = bench::optionValue(argc, argv, "--count", 2000);
    char folderTemplate[] = "/tmp/bench-control.XXXXXX";
    // mkdtemp() fills in the X's in place, so the template then holds the folder's name.
    const std::string folder = ::mkdtemp(folderTemplate) ? folderTemplate : "";
    if (folder.empty())
        return 2;
    // The path has to fit in sun_path, where LineClient would cut it; a folder directly under /tmp
    // keeps it short.
    const std::string socket = folder + "/control";
    ::setenv("KELVO_LPT_PORT", "sim", 1);
    ::setenv("KELVO_LPT_SIM_FILE", (folder + "/sim-port").c_str(), 1);
    ::setenv("KELVO_LPT_CONTROL", socket.c_str(), 1);
    // The variables must be set by now, as the child gets its environment here.
    const pid_t server = spawn({folderOfThisProgram() + "/lptrun", "--serve"});
    struct stat st {};
    // Waits for the socket file to appear, up to 1000 times 10 ms, about ten seconds.
    for (int i = 0; i < 1000 && ::stat(socket.c_str(), &st) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    bench::LineClient client(socket);
    if (server < 0 || !client.connected()) {
        std::fprintf(stderr, "bench-control: lptrun --serve did not start\n");
        return 2;
    }
    std::printf("before: %s\n", bench::machineLoad().c_str());
    Figures figures;
    // Each round takes all the figures in turn, so a passing load on the machine is not borne by
    // one of them alone. Pulses last at least 2 ms each, hence a tenth of the count; streamed
    // writes get ten times it.
    for (long round = 0; round < rounds; ++round) {
        roundTrips(client, count, figures);
        python("get_status " + socket + " " + std::to_string(count), "get_status Python", figures);
        python("echo " + std::to_string(count), "bare echo Python", figures);
        pulseWidths(client, count / 10, figures);
        throughput(client, count * 10, figures);
    }
    std::printf("after: %s\n", bench::machineLoad().c_str());
    std::printf("%-28s %12s %12s %12s   (%ld rounds)\n", "figure", "min", "median", "max", rounds);
    for (auto& [name, values] : figures) {
        // Sorting puts the minimum first and the maximum last. The median is the element at size /
        // 2: index 2 of 5 values, and the upper of the middle two for an even number.
        std::sort(values.begin(), values.end());
        std::printf("%-28s %12.1f %12.1f %12.1f\n", name.c_str(), values.front(), values[values.size() / 2],
                    values.back());
    }
    ::kill(server, SIGTERM);
    int status = 0;
    ::waitpid(server, &status, 0);
    // Only after waitpid(), since the server's socket and simulated port live in this folder.
    std::filesystem::remove_all(folder);
    // Success also needs the server to exit by itself with 0 after SIGTERM; being killed by the
    // signal gives 1.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
