// The window on the FTDI backend over the libftdi fake, the backend's notices handed over as the driver
// library hands them: a board that lacks lines says so in the port panel from the start.
#include "app/portstatus.h"
#include "drivers/ftdi/ftdiport.h"
#include "drivers/notices.h"
#include "fakeftdi.h"
#include "tests/app/windowfixture.h"

namespace {

// The driver library as the window holds it, on the FTDI backend itself.
class BoardLibrary final : public PortLibrary {
public:
    explicit BoardLibrary(std::unique_ptr<inpout::ftdi::FtdiPort> board) : board_(std::move(board)) {}
    void Out32(uint16_t address, uint16_t value) override { board_->out(address, uint8_t(value)); }
    uint16_t Inp32(uint16_t address) override { return board_->in(address); }
    std::string description() override { return board_->description(); }
    std::string notices() override { return inpout::takeNotices(); }
    std::string ports() override { return {}; }
    bool reattach(const std::string&, const std::string&, std::string&) override { return false; }

private:
    std::unique_ptr<inpout::ftdi::FtdiPort> board_;
};

class FtdiWindowTest : public WindowTest {
protected:
    // The window anew on the first FTDI board of the fake, opened as the library opens it when it loads.
    void remakeOnTheBoard()
    {
        form.reset();
        inpout::takeNotices();
        form = std::make_unique<TMainForm>(
            MainFormPlatform{clock, clock, clock, noProcesses,
                             [](std::unique_ptr<PortLibrary>& driver) {
                                 inpout::Refusal refusal;
                                 auto board = inpout::ftdi::FtdiPort::open({}, refusal);
                                 if (!board)
                                     return InpoutLibrary::LoadResult::CannotLoad;
                                 driver = std::make_unique<BoardLibrary>(std::move(board));
                                 return InpoutLibrary::LoadResult::Loaded;
                             },
                             QStringLiteral("/opt/kelvo/kelvo-lpt")});
    }

    static void plug(int type, int product)
    {
        fakeftdi::reset();
        fakeftdi::Board& board = fakeftdi::library().boards.emplace_back();
        board.type = type;
        board.product = product;
    }

    QLabel* portPanel() { return form->StatusBar1[4]; }
};

TEST_F(FtdiWindowTest, ABoardWithoutControlAndStatusLinesSaysSoInThePortPanelOnce)
{
    plug(TYPE_R, 0x6001);
    testing::internal::CaptureStderr();
    remakeOnTheBoard();
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(form->driverLoaded());
    const QString lacks = QStringLiteral("FT232R board: no control lines (pins 1, 14, 16, 17: writes are kept but "
                                         "reach no pin) and no status lines (pins 10-13, 15: they read high)");
    EXPECT_EQ(told, "inpout32: " + lacks.toStdString() + "\n");

    clock.advance(10 * PortStatus::kNoticeEveryMs);
    EXPECT_EQ(portPanel()->text(), QStringLiteral("Порт: FTDI — предупреждение драйвера"));
    const QString toolTip = portPanel()->toolTip();
    EXPECT_TRUE(toolTip.startsWith(QStringLiteral("Драйвер сообщил:\n") + lacks + u'\n')) << toolTip.toStdString();
    EXPECT_EQ(toolTip.count(lacks), 1) << toolTip.toStdString();
}

TEST_F(FtdiWindowTest, ABoardWithAllSeventeenLinesKeepsThePortPanelQuiet)
{
    plug(TYPE_2232H, 0x6010);
    remakeOnTheBoard();
    ASSERT_TRUE(form->driverLoaded());
    clock.advance(10 * PortStatus::kNoticeEveryMs);
    EXPECT_EQ(portPanel()->text(), QStringLiteral("Порт: FTDI"));
}

} // namespace
