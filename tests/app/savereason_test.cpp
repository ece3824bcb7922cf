// A save that fails keeps its fixed message and tells the reason below it, in the box's details.
#include "tests/app/filesfixture.h"
#include "tests/files/smalldisk.h"
#include "tests/support/casenames.h"

#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

class SaveFailure;

struct SaveTarget {
    const char* name;
    // Makes the target and gives its path; an empty path skips the case (its reason is in skipped).
    std::function<QString(SaveFailure&)> make;
    const char* reason;
};

void PrintTo(const SaveTarget& target, std::ostream* out)
{
    *out << target.name;
}

class SaveFailure : public Files, public ::testing::WithParamInterface<SaveTarget> {
public:
    QString inFolder(const char* name) const { return path(name); }
    QString skipped;
    std::optional<SmallDisk> disk;
};

QString aPipe(SaveFailure& test)
{
    const QString pipe = test.inFolder("pipe.par");
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0)
        return pipe;
    test.skipped = QStringLiteral("no named pipe could be made");
    return {};
}

QString aDevice(SaveFailure& test)
{
    // A node of its own with the numbers of /dev/full, so that a save that replaced it harms no real device.
    const QString device = test.inFolder("full.par");
    if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0666, makedev(1, 7)) == 0)
        return device;
    test.skipped = QStringLiteral("device nodes cannot be made here (they need root)");
    return {};
}

QString aFullDisk(SaveFailure& test)
{
    test.disk.emplace();
    if (!test.disk->mounted()) {
        test.skipped = QString::fromLatin1(SmallDisk::kUnavailable);
        return {};
    }
    const QString old = test.disk->path("old.par");
    put(old, "[1]\r\nCommand=STOP\r\n");
    test.disk->fill();
    return old;
}

TEST_P(SaveFailure, ShowsTheMessageAndTheReasonBelowIt)
{
    const QString target = GetParam().make(*this);
    if (target.isEmpty())
        GTEST_SKIP() << skipped.toStdString();
    dialogs.answers = {target};
    click("ButSave");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Unable to write to %1").arg(target));
    EXPECT_TRUE(boxes.shown[0].details.contains(QLatin1String(GetParam().reason)))
        << boxes.shown[0].details.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Onto, SaveFailure,
                         ::testing::Values(SaveTarget{"APipe", aPipe, "it is a named pipe, not a regular file"},
                                           SaveTarget{"ADevice", aDevice, "it is a device, not a regular file"},
                                           SaveTarget{"AFullDisk", aFullDisk, "No space left on device"}),
                         PrintedName());

} // namespace
