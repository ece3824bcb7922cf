// The hardware backend over the libieee1284 fake: what reaches the port's registers, in which order the port is
// opened and claimed, and the reason and fix of each refusal. The kernel's files are a folder of the test.
#include "drivers/hw/hwport.h"
#include "drivers/hw/portsurvey.h"
#include "fakeieee1284.h"
#include "tests/support/casenames.h"
#include "tests/support/files.h"
#include "tests/support/program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using inpout::HardwarePort;

namespace {

const char* const kPrinterDriverFix = "sudo modprobe -r lp";

class HardwarePortTest : public ::testing::Test {
protected:
    HardwarePortTest()
    {
        fake1284::reset();
        QDir(folder.path()).mkpath(QStringLiteral("proc"));
        QDir(folder.path()).mkpath(QStringLiteral("dev"));
        kernel = {path("proc"), path("dev")};
    }

    std::string path(const std::string& relative) const { return folder.path().toStdString() + "/" + relative; }

    void makeFolder(const std::string& relative) { QDir().mkpath(QString::fromStdString(path(relative))); }

    void makeFile(const std::string& relative, unsigned mode = 0666) { put(path(relative), "", int(mode)); }

    // A port libieee1284 finds; listed, the kernel drives it and ppdev gives it a device node.
    fake1284::Port& addPort(const std::string& name, bool listed = true)
    {
        fake1284::library().ports.push_back({.name = name});
        if (listed) {
            makeFolder("proc/" + name);
            makeFile("dev/parport" + name.substr(name.find_first_of("0123456789")));
        }
        return fake1284::library().ports.back();
    }

    std::unique_ptr<HardwarePort> open(const std::string& choice = {})
    {
        return HardwarePort::open(choice, refusal, kernel);
    }

    static fake1284::Port& port(size_t index = 0) { return fake1284::library().ports.at(index); }
    static std::vector<std::string>& calls() { return fake1284::library().calls; }

    // The calls made since the port was claimed.
    static std::vector<std::string> callsAfterClaim()
    {
        const auto& all = calls();
        const auto claim = std::find(all.begin(), all.end(), "claim " + port().name);
        return claim == all.end() ? std::vector<std::string> {} : std::vector<std::string>(claim + 1, all.end());
    }

    QTemporaryDir folder;
    inpout::KernelFiles kernel;
    inpout::Refusal refusal;
};

TEST_F(HardwarePortTest, OpensExclusivelyAndClaimsTheFirstPort)
{
    addPort("parport0");
    addPort("parport1");
    const auto hardware = open();
    ASSERT_TRUE(hardware) << refusal.reason;
    EXPECT_EQ(calls(), (std::vector<std::string> {"open parport0 excl", "claim parport0"}));
    EXPECT_TRUE(port(0).claimed);
}

TEST_F(HardwarePortTest, DirectIoOpensSharedWhereExclusiveIsNotAvailable)
{
    addPort("parport0").exclusiveOpen = E1284_NOTAVAIL;
    const auto hardware = open();
    ASSERT_TRUE(hardware) << refusal.reason;
    EXPECT_EQ(calls(), (std::vector<std::string> {"open parport0 excl", "open parport0 shared", "claim parport0"}));
}

TEST_F(HardwarePortTest, ReleasesClosesAndFreesTheListWhenDone)
{
    addPort("parport0");
    auto hardware = open();
    ASSERT_TRUE(hardware) << refusal.reason;
    calls().clear();
    hardware.reset();
    EXPECT_EQ(calls(), (std::vector<std::string> {"release parport0", "close parport0"}));
    EXPECT_FALSE(port().opened);
    EXPECT_EQ(fake1284::library().listsAlive, 0);
}

TEST_F(HardwarePortTest, ChoosesByNameOrIndexAmongThePortsTheKernelLists)
{
    for (const std::string choice : {"1", "parport1"}) {
        fake1284::reset();
        addPort("parport9", false); // a legacy address libieee1284 guessed; no port the kernel drives
        addPort("parport0");
        addPort("parport1");
        const auto hardware = open(choice);
        ASSERT_TRUE(hardware) << choice << ": " << refusal.reason;
        EXPECT_EQ(calls().front(), "open parport1 excl") << choice;
    }
    fake1284::reset();
    addPort("parport9", false);
    addPort("parport0");
    ASSERT_TRUE(open());
    EXPECT_EQ(calls().front(), "open parport0 excl");
}

// What the driver library's LibraryDescription hands to the window: the chosen port's name and base address.
TEST_F(HardwarePortTest, DescribesItselfByNameAndBaseAddress)
{
    addPort("parport0");
    addPort("parport1").base = 0xD010;
    const auto chosen = open("parport1");
    ASSERT_TRUE(chosen) << refusal.reason;
    EXPECT_EQ(chosen->description(), "kind=hw\nname=parport1\nbase=0xD010");
}

TEST_F(HardwarePortTest, DataRegisterIsWrittenAndReadAsIs)
{
    addPort("parport0");
    const auto hardware = open();
    ASSERT_TRUE(hardware);
    hardware->out(0x378, 0xA5);
    EXPECT_EQ(port().data, 0xA5);
    EXPECT_EQ(hardware->in(0x378), 0xA5);
    port().reverse = true;
    port().dataPins = 0x3C;
    EXPECT_EQ(hardware->in(0x378), 0x3C);
}

struct ControlCase {
    const char* name;
    uint8_t written;
    uint8_t lines;   // the register's bits 0..3 as the chip holds them afterwards
    bool reverse;    // the data direction afterwards
};

void PrintTo(const ControlCase& c, std::ostream* out)
{
    *out << c.name;
}

class ControlRegister : public HardwarePortTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlRegister, ReachesTheChipAsTheRegisterByte)
{
    addPort("parport0");
    const auto hardware = open();
    ASSERT_TRUE(hardware);
    const ControlCase& c = GetParam();
    hardware->out(0x37A, c.written);
    EXPECT_EQ(port().control, c.lines);
    EXPECT_EQ(port().reverse, c.reverse);
    // libieee1284 is handed the four lines only, never a bit above them.
    for (const std::string& call : callsAfterClaim()) {
        if (call.rfind("write_control", 0) == 0) {
            EXPECT_EQ(std::stoi(call.substr(call.rfind(' ') + 1), nullptr, 16) & 0xF0, 0) << call;
        }
    }
    EXPECT_EQ(hardware->in(0x37A), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    HardwarePortTest, ControlRegister,
    ::testing::Values(ControlCase {"Nothing", 0x00, 0x00, false}, ControlCase {"Strobe", 0x01, 0x01, false},
                      ControlCase {"AutoFeed", 0x02, 0x02, false}, ControlCase {"Init", 0x04, 0x04, false},
                      ControlCase {"SelectIn", 0x08, 0x08, false}, ControlCase {"AllFourLines", 0x0F, 0x0F, false},
                      ControlCase {"Bits4And6And7AreDropped", 0xD5, 0x05, false},
                      ControlCase {"Bit5TurnsTheDataLinesRound", 0x2C, 0x0C, true},
                      ControlCase {"EveryBit", 0xFF, 0x0F, true}),
    PrintedName());

TEST_F(HardwarePortTest, DataDirectionChangesBeforeTheLinesAndOnlyWhenBit5Changes)
{
    addPort("parport0");
    const auto hardware = open();
    ASSERT_TRUE(hardware);
    hardware->out(0x37A, 0x21);
    hardware->out(0x37A, 0x24);
    hardware->out(0x37A, 0x01);
    EXPECT_EQ(callsAfterClaim(), (std::vector<std::string> {"data_dir parport0 1", "write_control parport0 0x0a",
                                                            "write_control parport0 0x0f", "data_dir parport0 0",
                                                            "write_control parport0 0x0a"}));
}

struct StatusCase {
    const char* name;
    uint8_t raw;
};

void PrintTo(const StatusCase& c, std::ostream* out)
{
    *out << c.name;
}

class StatusRegister : public HardwarePortTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusRegister, ReadsAsTheChipHoldsIt)
{
    addPort("parport0");
    const auto hardware = open();
    ASSERT_TRUE(hardware);
    port().status = GetParam().raw;
    EXPECT_EQ(hardware->in(0x379), GetParam().raw);
}

INSTANTIATE_TEST_SUITE_P(HardwarePortTest, StatusRegister,
                         ::testing::Values(StatusCase {"AllLow", 0x00}, StatusCase {"Unconnected", 0x78},
                                           StatusCase {"BusyBitOnly", 0x80}, StatusCase {"AllHigh", 0xFF},
                                           StatusCase {"LowBitsKept", 0x87}),
                         PrintedName());

TEST_F(HardwarePortTest, OtherAddressesReadAsAnEmptyBusAndReachNothing)
{
    addPort("parport0");
    const auto hardware = open();
    ASSERT_TRUE(hardware);
    hardware->out(0x37B, 0x12);
    EXPECT_EQ(hardware->in(0x37B), 0xFF);
    EXPECT_EQ(hardware->in(0x278), 0xFF);
    EXPECT_TRUE(callsAfterClaim().empty());
}

class Refusals;

struct RefusalCase {
    const char* name;
    std::function<void(Refusals&)> setUp;
    std::string choice;
    const char* reason; // a part of the reason
    const char* fix;    // a part of the fix
};

void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class Refusals : public HardwarePortTest, public ::testing::WithParamInterface<RefusalCase> {
public:
    using HardwarePortTest::addPort;
    using HardwarePortTest::makeFile;
    using HardwarePortTest::makeFolder;
    using HardwarePortTest::path;
};

TEST_P(Refusals, GiveTheReasonAndTheFixAndLeaveThePortAlone)
{
    const RefusalCase& c = GetParam();
    c.setUp(*this);
    EXPECT_FALSE(open(c.choice));
    EXPECT_NE(refusal.reason.find(c.reason), std::string::npos) << refusal.reason;
    EXPECT_NE(refusal.fix.find(c.fix), std::string::npos) << refusal.fix;
    for (const auto& p : fake1284::library().ports)
        EXPECT_FALSE(p.opened || p.claimed) << p.name;
    EXPECT_EQ(fake1284::library().listsAlive, 0);
}

// A port that someone else holds: libieee1284's open cannot probe it, guesses capabilities without register
// access and succeeds; only the claim fails.
void heldPort(Refusals& t)
{
    auto& held = t.addPort("parport0");
    held.capabilities = CAP1284_COMPAT | CAP1284_ECP | CAP1284_EPP;
    held.claim = E1284_SYS;
    held.claimErrno = ENXIO;
}

INSTANTIATE_TEST_SUITE_P(
    HardwarePortTest, Refusals,
    ::testing::Values(
        RefusalCase {"ListingFails", [](Refusals&) { fake1284::library().findPorts = E1284_NOMEM; }, "",
                     "cannot list the parallel ports", "modprobe -a parport_pc ppdev"},
        RefusalCase {"NoPortTheKernelDrives", [](Refusals& t) { t.addPort("parport0", false); }, "",
                     "no parallel port found", "modprobe -a parport_pc ppdev"},
        RefusalCase {"OnlyAUsbPrinterAdapter",
                     [](Refusals& t) {
                         t.makeFolder("dev/usb");
                         t.makeFile("dev/usb/lp0");
                     },
                     "", "only a USB printer adapter", "use a built-in or PCI/PCIe port"},
        RefusalCase {"NameNotFound", [](Refusals& t) { t.addPort("parport0"); }, "parport7",
                     "no parallel port \"parport7\" (found: parport0)", "KELVO_LPT_DEVICE"},
        RefusalCase {"IndexPastTheLast", [](Refusals& t) { t.addPort("parport0"); }, "1",
                     "no parallel port \"1\" (found: parport0)", "0-based index"},
        RefusalCase {"DeviceNodeMissing",
                     [](Refusals& t) {
                         auto& port = t.addPort("parport0");
                         port.exclusiveOpen = port.sharedOpen = E1284_INIT;
                         unlink(t.path("dev/parport0").c_str());
                     },
                     "", "dev/parport0 is missing", "sudo modprobe ppdev"},
        RefusalCase {"OpenFailsOtherwise",
                     [](Refusals& t) {
                         auto& port = t.addPort("parport0");
                         port.exclusiveOpen = E1284_INIT;
                     },
                     "", "cannot open parallel port parport0 (libieee1284 error -7)", kPrinterDriverFix},
        RefusalCase {"HeldByThePrinterDriver",
                     [](Refusals& t) {
                         heldPort(t);
                         t.makeFolder("proc/parport0/devices/lp");
                     },
                     "", "parallel port parport0 is busy: the printer driver lp holds it", kPrinterDriverFix},
        RefusalCase {"HeldByThePrinterDriverUnderAnotherName",
                     [](Refusals& t) {
                         heldPort(t);
                         t.makeFolder("proc/parport0/devices/lp0");
                     },
                     "", "parallel port parport0 is busy: the printer driver lp holds it", kPrinterDriverFix},
        RefusalCase {"HeldByAnotherProgram",
                     [](Refusals& t) {
                         heldPort(t);
                         t.makeFolder("proc/parport0/devices/ppdev0");
                     },
                     "", "parallel port parport0 is busy: another program holds it", "dev/parport0 names it"},
        RefusalCase {"HeldByWhomTheKernelDoesNotSay", heldPort, "",
                     "parallel port parport0 is busy: the printer driver or another program holds it",
                     kPrinterDriverFix},
        RefusalCase {"ClaimNotPermitted",
                     [](Refusals& t) {
                         auto& port = t.addPort("parport0");
                         port.claim = E1284_SYS;
                         port.claimErrno = EACCES;
                     },
                     "", "permission denied on parallel port parport0", "usermod -aG lp"},
        RefusalCase {"ClaimFailsOtherwise",
                     [](Refusals& t) {
                         auto& port = t.addPort("parport0");
                         port.claim = E1284_SYS;
                         port.claimErrno = EIO;
                     },
                     "", "cannot claim parallel port parport0 (libieee1284 error -8: Input/output error)",
                     kPrinterDriverFix},
        RefusalCase {"NoRegisterAccess",
                     [](Refusals& t) { t.addPort("parport0").capabilities = CAP1284_COMPAT | CAP1284_NIBBLE; }, "",
                     "parallel port parport0 offers no register access", "use a built-in or PCI/PCIe port"}),
    PrintedName());

// Runs work as a user without privileges: in a child that drops root's when the test runs as root.
std::string asPlainUser(const std::function<std::string()>& work)
{
    if (geteuid() != 0)
        return work();
    return runInChild([&work] {
               return setgid(65534) == 0 && setuid(65534) == 0 ? work() : std::string("cannot drop privileges");
           })
        .said;
}

TEST_F(HardwarePortTest, NodeWithoutPermissionAsksToJoinGroupLp)
{
    auto& node = addPort("parport0");
    node.exclusiveOpen = node.sharedOpen = E1284_INIT;
    chmod(path("dev/parport0").c_str(), 0600);
    chmod(folder.path().toLocal8Bit().constData(), 0755);
    const std::string answer = asPlainUser([this] {
        inpout::Refusal seen;
        HardwarePort::open({}, seen, kernel);
        return seen.reason + "\n" + seen.fix;
    });
    EXPECT_EQ(answer, "permission denied on " + path("dev/parport0") +
                          "\nadd yourself to group lp (sudo usermod -aG lp $USER), then log in again");
}

// What the port dialog lists: every port the kernel lists, the one in use, and why the others cannot be had;
// each one asked about is given back.
TEST_F(HardwarePortTest, TheSurveyTellsEachListedPortAndLetsItGoAgain)
{
    addPort("parport0").base = 0x378;
    auto& busy = addPort("parport1");
    busy.base = 0xD010;
    busy.claim = E1284_SYS;
    busy.claimErrno = EBUSY;
    makeFolder("proc/parport1/devices/lp");
    addPort("parport2").base = 0x278;
    addPort("parport3", false);

    const std::string lines = inpout::surveyLines(inpout::surveyPorts("parport2", kernel));

    EXPECT_EQ(lines, "hw\tparport0\t0x378\tok\n"
                     "hw\tparport1\t0xD010\tparallel port parport1 is busy: the printer driver lp holds it\t"
                     "unload the printer driver (sudo modprobe -r lp) or stop the printing service\n"
                     "hw\tparport2\t0x278\tin use\n");
    for (const auto& port : fake1284::library().ports)
        EXPECT_FALSE(port.opened || port.claimed) << port.name;
    EXPECT_EQ(fake1284::library().listsAlive, 0);
}

} // namespace
