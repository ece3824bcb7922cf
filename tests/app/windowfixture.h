#pragma once
// The real main window, offscreen, on the virtual clock and an in-memory port.
#include "app/driverlibrary.h"
#include "app/lpt.h"
#include "app/scriptdocument.h"
#include "panel/lamppictures.h"
#include "panel/lamps.h"
#include "platform/ui/paintbox.h"
#include "script/scripteditor.h"
#include "platform/virtualclock.h"
#include "port/recordingdriver.h"
#include "tests/support/answering.h"

#include <QAction>
#include <QFile>
#include <QSettings>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <utility>

// A caption as the user reads it: the "&" that marks the Alt letter removed.
inline QString withoutMarks(QString caption)
{
    return caption.remove(u'&');
}

// The lamp shows the picture litPicture, judged by its middle pixel.
inline bool lit(PaintBox* lamp, LampPicture litPicture)
{
    const QImage shown = lamp->image.toImage();
    const QImage reference = lampPicture(litPicture, lamp->image.devicePixelRatio()).toImage();
    return shown.pixel(shown.width() / 2, shown.height() / 2) == reference.pixel(reference.width() / 2, reference.height() / 2);
}

// A process service that starts nothing; the help tests use the real one with a stand-in viewer.
class NoProcesses final : public platform::Processes {
public:
    QString windowsDirectory() const override { return QStringLiteral("/nonexistent"); }
    bool createProcess(const QString&, const QString&, platform::ProcessInformation&) override { return false; }
    bool getExitCodeProcess(int, uint32_t&) override { return false; }
    bool terminateProcess(int, uint32_t) override { return false; }
};

// The recording port as the window holds it, telling the port it stands for as the driver library would.
class RecordingLibrary final : public PortLibrary {
public:
    RecordingLibrary(std::function<int64_t()> nowMs, std::string described)
        : recorder(std::move(nowMs)), described_(std::move(described))
    {
    }
    void Out32(uint16_t address, uint16_t value) override { recorder.Out32(address, value); }
    uint16_t Inp32(uint16_t address) override { return recorder.Inp32(address); }
    std::string description() override { return described_; }
    std::string notices() override { return std::exchange(told, {}); }
    std::string ports() override { return seenPorts; }
    bool reattach(const std::string& kind, const std::string& device, std::string& refusal) override
    {
        reattached.push_back(kind + " " + device);
        refusal = refuses;
        return refuses.empty();
    }

    RecordingDriver recorder;
    std::string told; // what notices() hands over next
    std::vector<std::string> reattached; // "KIND DEVICE" of each reattach asked for
    std::string refuses; // a reattach's refusal; empty: it succeeds
    std::string seenPorts; // what ports() answers

private:
    std::string described_;
};

class WindowTest : public ::testing::Test {
protected:
    std::unique_ptr<TMainForm> makeWindow(platform::Processes& processes,
                                          QString executablePath = QStringLiteral("/opt/kelvo/kelvo-lpt"))
    {
        return std::make_unique<TMainForm>(MainFormPlatform{clock, clock, clock, processes,
                                                            [this](std::unique_ptr<PortLibrary>& driver) {
                                                                auto library = std::make_unique<RecordingLibrary>(
                                                                    [this] { return clock.nowMs(); }, describedPort);
                                                                port = &library->recorder;
                                                                this->library = library.get();
                                                                driver = std::move(library);
                                                                return InpoutLibrary::LoadResult::Loaded;
                                                            },
                                                            executablePath, [this] { return clock.nowMs() * 1'000'000; },
                                                            [] { return QString(); }});
    }

    // The window anew on the real driver library, loaded by name as the program does, on a simulated port whose
    // state file is stateFile.
    void remakeOnTheRealLibrary(const QString& stateFile)
    {
        qputenv("KELVO_LPT_PORT", "sim");
        qputenv("KELVO_LPT_SIM_FILE", QFile::encodeName(stateFile));
        form.reset();
        form = std::make_unique<TMainForm>(MainFormPlatform{clock, clock, clock, noProcesses,
                                                            [](std::unique_ptr<PortLibrary>& driver) {
                                                                return loadDriverLibrary(InpoutLibrary::kLibraryName, driver);
                                                            },
                                                            QStringLiteral("/opt/kelvo/kelvo-lpt")});
        qunsetenv("KELVO_LPT_SIM_FILE");
        qunsetenv("KELVO_LPT_PORT");
    }

    void SetUp() override
    {
        // Each window serves its control socket in a folder of its own, never in the user's; so with its settings.
        qputenv("KELVO_LPT_CONTROL", controlPath().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, controlFolder.path());
        form = makeWindow(noProcesses);
    }
    QString controlPath() const { return controlFolder.filePath(QStringLiteral("control")); }

    template <typename T = QToolButton>
    T* control(const char* name)
    {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QAction* action(const char* name) { return control<QAction>(name); }
    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }
    void clickLamp(const char* name) { QTest::mouseClick(control<PaintBox>(name), Qt::LeftButton); }
    QString statusText(int panel) { return form->StatusBar1[panel]->text(); }

    QTemporaryDir controlFolder;
    // Which port the recording port stands for, in the driver library's words.
    std::string describedPort = "kind=sim\nfile=/run/user/1000/kelvo-lpt/sim-port";
    platform::VirtualClock clock;
    NoProcesses noProcesses;
    RecordingMessageBoxes boxes;
    RecordingDriver* port = nullptr;
    RecordingLibrary* library = nullptr; // the same port, as the window holds it
    std::unique_ptr<TMainForm> form;
};
