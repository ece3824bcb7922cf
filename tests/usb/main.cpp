// ftdi-emu: an emulated FTDI chip on the kernel's USB stack. Attaches itself to vhci_hcd through a socket pair
// and serves USB/IP on it; takes the test's commands from a FIFO, one a line:
//   wires A|B low|high 0xNN    levels on that interface byte's input pins
//   loopback on|off            the self-test's plug
//   mark TEXT                  logs TEXT: the test waits for it to know the commands before it done
//   unplug                     the board goes away
// Every output write and pin read goes to the log with the monotonic time in ns. Ends by itself after
// --lifetime seconds.
// Usage: ftdi-emu --chip ft2232h|ft232r --commands FIFO --log FILE [--lifetime SECONDS] [--port N]
// (the port of vhci's USB 2 hub, 0 by default)
#include "platform/clockwait.h"
#include "tests/usb/ftdichip.h"
#include "tests/usb/usbip.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const char* const kVhci = "/sys/devices/platform/vhci_hcd.0";
constexpr int kFullSpeed = 2;
constexpr int64_t kNsPerMs = 1000 * 1000;

struct Options {
    ChipKind chip = ChipKind::Ft2232h;
    std::string commands;
    std::string log;
    int lifetimeSeconds = 120;
    int port = 0; // of vhci's USB 2 hub
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--chip" && (value == "ft2232h" || value == "ft232r"))
            options.chip = value == "ft2232h" ? ChipKind::Ft2232h : ChipKind::Ft232r;
        else if (name == "--commands")
            options.commands = value;
        else if (name == "--log")
            options.log = value;
        else if (name == "--lifetime")
            options.lifetimeSeconds = std::atoi(value.c_str());
        else if (name == "--port")
            options.port = std::atoi(value.c_str());
        else
            return false;
    }
    return argc % 2 == 1 && !options.commands.empty() && !options.log.empty() && options.lifetimeSeconds > 0;
}

bool writeSysfs(const std::string& file, const std::string& text)
{
    const int fd = open(file.c_str(), O_WRONLY);
    if (fd < 0)
        return false;
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    close(fd);
    return written;
}

struct PendingIn {
    usbip::Submit submit;
    int64_t deadlineNs; // the latency timer: then a packet goes with the modem status only
};

class Device {
public:
    Device(FtdiChip& chip, int link) : chip_(chip), link_(link) {}

    bool serve(const usbip::Request& request)
    {
        if (request.unlink) {
            const bool held = dropPending(request.unlink->victim);
            return usbip::answerUnlink(link_, *request.unlink, held ? -ECONNRESET : 0);
        }
        const usbip::Submit& submit = *request.submit;
        if (submit.endpoint == 0) {
            const auto answer = chip_.control(submit.setup);
            return usbip::answerSubmit(link_, submit, answer ? 0 : -EPIPE, answer.value_or(std::vector<uint8_t> {}),
                                       submit.length);
        }
        if (!submit.in && chip_.isBulkOut(submit.endpoint)) {
            chip_.bulkOut(submit.endpoint, submit.data);
            return usbip::answerSubmit(link_, submit, 0, {}, submit.length) && answerReady(false);
        }
        if (submit.in && chip_.isBulkIn(submit.endpoint)) {
            pending_.push_back({submit, platform::monotonicNowNs() + chip_.latencyMs(submit.endpoint) * kNsPerMs});
            return answerReady(false);
        }
        return usbip::answerSubmit(link_, submit, -EPIPE, {}, 0);
    }

    // Answers the IN transfers that have data, and those whose latency timer ran out when expired.
    bool answerReady(bool expired)
    {
        const int64_t now = platform::monotonicNowNs();
        for (auto it = pending_.begin(); it != pending_.end();) {
            const uint8_t endpoint = it->submit.endpoint;
            if (chip_.hasAnswers(endpoint) || (expired && it->deadlineNs <= now)) {
                if (!usbip::answerSubmit(link_, it->submit, 0, chip_.bulkIn(endpoint), 0))
                    return false;
                it = pending_.erase(it);
            } else {
                ++it;
            }
        }
        return true;
    }

    // How long poll may wait for the next latency deadline, -1 for none.
    int waitMs(int64_t now) const
    {
        int64_t earliest = -1;
        for (const PendingIn& in : pending_)
            earliest = earliest < 0 ? in.deadlineNs : std::min(earliest, in.deadlineNs);
        return earliest < 0 ? -1 : int(std::max<int64_t>(0, (earliest - now + kNsPerMs - 1) / kNsPerMs));
    }

private:
    bool dropPending(uint32_t seqnum)
    {
        for (auto it = pending_.begin(); it != pending_.end(); ++it)
            if (it->submit.seqnum == seqnum) {
                pending_.erase(it);
                return true;
            }
        return false;
    }

    FtdiChip& chip_;
    int link_;
    std::list<PendingIn> pending_;
};

// One command line; false for one it does not know.
bool command(const std::string& line, FtdiChip& chip, std::FILE* log, bool& unplug)
{
    std::istringstream words(line);
    std::string verb, a, b, c;
    words >> verb >> a >> b >> c;
    char* end = nullptr;
    const unsigned long levels = std::strtoul(c.c_str(), &end, 16);
    if (verb == "wires" && (a == "A" || a == "B") && (b == "low" || b == "high") && !c.empty() && *end == 0 &&
        levels <= 0xFF) {
        chip.setWires(size_t(a[0] - 'A'), b == "high", uint8_t(levels));
    } else if (verb == "loopback" && (a == "on" || a == "off")) {
        chip.setLoopback(a == "on");
    } else if (verb == "mark") {
        std::fprintf(log, "%" PRId64 " %s\n", platform::monotonicNowNs(), line.c_str());
        std::fflush(log);
    } else if (verb == "unplug") {
        unplug = true;
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: ftdi-emu --chip ft2232h|ft232r --commands FIFO --log FILE [--lifetime S] [--port N]\n");
        return 2;
    }
    std::FILE* log = std::fopen(options.log.c_str(), "a");
    const int commands = open(options.commands.c_str(), O_RDWR | O_NONBLOCK); // never at end of file
    int pair[2];
    if (!log || commands < 0 || socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
        std::fprintf(stderr, "ftdi-emu: cannot open the log, the command FIFO or a socket pair: %s\n",
                     std::strerror(errno));
        return 1;
    }
    // vhci takes its end of the pair by this process's descriptor number.
    const std::string port = std::to_string(options.port);
    const std::string attach = port + " " + std::to_string(pair[1]) + " " + std::to_string(options.port + 2) + " " +
                               std::to_string(kFullSpeed);
    if (!writeSysfs(std::string(kVhci) + "/attach", attach)) {
        std::fprintf(stderr, "ftdi-emu: cannot attach to %s: %s\n", kVhci, std::strerror(errno));
        return 1;
    }
    close(pair[1]);
    FtdiChip chip(options.chip, log);
    Device device(chip, pair[0]);
    const int64_t end = platform::monotonicNowNs() + int64_t(options.lifetimeSeconds) * 1000 * kNsPerMs;
    std::string pendingLine;
    bool attached = true;
    while (platform::monotonicNowNs() < end) {
        const int64_t now = platform::monotonicNowNs();
        const int latency = attached ? device.waitMs(now) : -1;
        const int untilEnd = int((end - now) / kNsPerMs) + 1;
        pollfd fds[2] = {{commands, POLLIN, 0}, {attached ? pair[0] : -1, POLLIN, 0}};
        if (poll(fds, 2, latency < 0 ? untilEnd : std::min(latency, untilEnd)) < 0 && errno != EINTR)
            break;
        if (fds[1].revents) {
            const auto request = usbip::readRequest(pair[0]);
            attached = request && device.serve(*request);
        }
        if (attached && !device.answerReady(true))
            attached = false;
        if (fds[0].revents & POLLIN) {
            char buffer[256];
            const ssize_t got = read(commands, buffer, sizeof buffer);
            pendingLine.append(buffer, size_t(std::max<ssize_t>(got, 0)));
            for (size_t nl; (nl = pendingLine.find('\n')) != std::string::npos;) {
                const std::string line = pendingLine.substr(0, nl);
                pendingLine.erase(0, nl + 1);
                bool unplug = false;
                if (!command(line, chip, log, unplug))
                    std::fprintf(stderr, "ftdi-emu: unknown command \"%s\"\n", line.c_str());
                if (unplug && attached) {
                    writeSysfs(std::string(kVhci) + "/detach", port);
                    attached = false;
                }
            }
        }
    }
    return 0;
}
