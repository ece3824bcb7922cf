// The window as it opens: every named control with its hint and its state at start.
#include "tests/app/windowfixture.h"
#include "tests/support/casenames.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

namespace {

// Compares the window as it opens with tables of expected states and with the designed pixel
// sizes. Two parameterised suites look up a button or menu item by its name for each table row,
// and a single test covers captions, sizes, tabs and menus. The Widths tests show the window
// first, then widen it and narrow it again to see how the script list and the command column share
// the extra width.
struct ButtonAtStart {
    const char* name;
    const char* hint;
    bool enabled;
    // Compared with isChecked, so it is the latched state of the button and not a mouse press.
    bool down;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the struct.
// Without it, a failing case would be printed as raw bytes.
void PrintTo(const ButtonAtStart& c, std::ostream* out)
{
    *out << c.name;
}

// ButHand is the one row that starts down, since the window opens in manual mode. The run and step
// buttons and the script commands start disabled.
const ButtonAtStart kButtons[] = {
    {"ButNew", "Создать", true, false},
    {"ButOpen", "Открыть", true, false},
    {"ButSave", "Сохранить", true, false},
    {"ButTrigger", "Режим программирования", true, false},
    {"ButHand", "Ручной режим", true, true},
    {"ButRun", "Старт", false, false},
    {"ButStop", "Стоп", false, false},
    {"ButStep", "Выполнить текущий шаг", false, false},
    {"ButSetData", "Установить данные", true, false},
    {"SpeedSetConfig", "Настроить", true, false},
    {"SpeedSendData", "Отправить данные", true, false},
    {"SpeedGen", "Частота", true, false},
    {"SpeedSetControl", "Установить управляющие сигналы", true, false},
    {"SpeedMonitoring", "Считать входы", true, false},
    {"SpeedStatus", "Считывать входы", true, false},
    {"ButDelay", "Задержка", false, false},
    {"ButGoto", "Переход", false, false},
    {"ButIf", "Если", false, false},
    {"ButDo", "Цикл", false, false},
    {"ButConfigLoop", "Настроить", false, false},
    {"ButPicture", "Загрузить схему", true, false},
    {"SpeedButton1", "Очистить", true, false},
    {"ButEnter", "Ввести", false, false},
    {"ButDelete", "Уничтожить", false, false},
};

struct MenuItemAtStart {
    const char* name;
    const char* text;
    bool enabled;
    bool checked;
};

void PrintTo(const MenuItemAtStart& c, std::ostream* out)
{
    *out << c.name;
}

// Hand1 is the one checked item, matching ButHand in the button table; Run2, Stop1 and Step1 are
// disabled like their buttons.
const MenuItemAtStart kMenuItems[] = {
    {"New1", "Создать", true, false},      {"Open1", "Открыть", true, false},
    {"Save1", "Сохранить", true, false},   {"Exit1", "Выход", true, false},
    {"Program1", "Программирования", true, false}, {"Hand1", "Ручной", true, true},
    {"Port1", "Порт…", true, false},
    {"Run2", "Пуск", false, false},        {"Stop1", "Стоп", false, false},
    {"Step1", "Выполнить шаг", false, false}, {"Content1", "Справка", true, false},
    {"About1", "О программе", true, false}, {"Diagram1", "Временная диаграмма", true, false},
};

} // namespace

// gtest makes a new fixture object for each table row, so the rows do not depend on their order.
class ButtonsAtStart : public WindowTest, public ::testing::WithParamInterface<ButtonAtStart> {};

TEST_P(ButtonsAtStart, HaveTheirHintAndState)
{
    QToolButton* button = control(GetParam().name);
    // Stops here when the name finds no button, because the lines below dereference the pointer.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(GetParam().hint));
    // isEnabledTo also counts disabled parents between the button and the form, so a button in a
    // disabled group reads as disabled even if nobody disabled the button itself.
    EXPECT_EQ(button->isEnabledTo(form.get()), GetParam().enabled);
    EXPECT_EQ(button->isChecked(), GetParam().down);
    EXPECT_FALSE(button->icon().isNull());
}

INSTANTIATE_TEST_SUITE_P(Window, ButtonsAtStart, ::testing::ValuesIn(kButtons), PrintedName());

class MenuAtStart : public WindowTest, public ::testing::WithParamInterface<MenuItemAtStart> {};

TEST_P(MenuAtStart, HasItsTextAndState)
{
    QAction* item = action(GetParam().name);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(withoutMarks(item->text()), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(item->isEnabled(), GetParam().enabled);
    EXPECT_EQ(item->isChecked(), GetParam().checked);
}

INSTANTIATE_TEST_SUITE_P(Window, MenuAtStart, ::testing::ValuesIn(kMenuItems), PrintedName());

// The sizes are exact pixels, so a change to the layout has to be matched here.
TEST_F(WindowTest, RegionsHaveTheirCaptionsAndSizes)
{
    EXPECT_EQ(form->size(), QSize(691, 480));
    EXPECT_EQ(form->minimumHeight(), 480);
    EXPECT_EQ(control<QWidget>("CoolBar1")->height(), 28);
    const std::vector<std::pair<const char*, const char*>> groups{
        {"GroupBox1", "Скрипт"}, {"GroupData", "Данные"}, {"GroupControl", "Управл."},
        {"GroupStatus", "Входы"}, {"GroupMisc", "Команды"}, {"GroupBox2", "Предпросмотр"}};
    // The loop runs inside one test, so the name is streamed into the message to tell which group
    // failed.
    for (const auto& [name, caption] : groups)
        EXPECT_EQ(control<QGroupBox>(name)->title(), QString::fromUtf8(caption)) << name;
    EXPECT_FALSE(control<QGroupBox>("GroupBox1")->isEnabled());
    EXPECT_FALSE(control<QGroupBox>("GroupMisc")->isEnabled());
    EXPECT_EQ(control<QGroupBox>("GroupData")->height(), 113);
    EXPECT_EQ(control<QGroupBox>("GroupControl")->height(), 54);
    EXPECT_EQ(control<QGroupBox>("GroupStatus")->height(), 85);
    EXPECT_EQ(control<QWidget>("PanelButton")->width(), 65);
    for (const char* strip : {"Panel2", "Panel3", "Panel10"})
        EXPECT_EQ(control<QWidget>(strip)->size(), QSize(201, 33)) << strip;
    auto* pages = control<QTabWidget>("PageControl1");
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Схема"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Команды"));
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_TRUE(form->Memo1->toPlainText().startsWith(QStringLiteral("SET_DATA - установить данные на шине:")));
    const QStringList menus{"Файл", "Правка", "Режим", "Действия", "Вид", "?"};
    QStringList shown;
    // Comparing the whole list checks the number and the order of the menus as well as their
    // words.
    for (QAction* menu : form->menuBar()->actions())
        shown << withoutMarks(menu->text());
    EXPECT_EQ(shown, menus);
    QStringList editItems;
    // Separators have no text to compare, so they are written as "-"; this way the grouping of the
    // items is checked too.
    for (QAction* item : form->Edit1->actions())
        editItems << (item->isSeparator() ? QStringLiteral("-") : withoutMarks(item->text()));
    EXPECT_EQ(editItems, (QStringList{"Отменить", "Повторить", "-", "Вырезать", "Копировать", "Вставить", "-",
                                      "Удалить строку"}));
    // Run1 has no row in kMenuItems, which lists Run2, so its state is checked here.
    EXPECT_FALSE(form->Run1->isEnabled());
}

class Widths : public WindowTest {
protected:
    // The base runs first because show needs its form. Qt settles the layout of the children when
    // the window is shown, and the widths below are read from that layout.
    void SetUp() override
    {
        WindowTest::SetUp();
        form->show();
    }
    int commentWidth() { return form->GroupBox1->ListView1->horizontalHeader()->sectionSize(6); }
    // sectionPosition counts from the start of the header's contents, so position plus size is
    // where the last column ends. It equals the viewport width only if the columns fill the list
    // exactly.
    int listRightEdge()
    {
        const QHeaderView* header = form->GroupBox1->ListView1->horizontalHeader();
        return header->sectionPosition(6) + header->sectionSize(6);
    }
};

// These two numbers, 353 and 100, are the base from which the tests below measure the gain.
TEST_F(Widths, TheDesignedWindowKeepsTheDesignedScriptGroup)
{
    EXPECT_EQ(control<QWidget>("GroupBox1")->width(), 353);
    EXPECT_EQ(commentWidth(), 100);
}

// Widening the window (as maximising it does) widens the script list as much as the command column, and the
// comment column takes the list's new width.
TEST_F(Widths, AWiderWindowWidensTheListAndItsComments)
{
    const int panelBefore = control<QWidget>("Panel1")->width();
    // The window grows by 1000 pixels, from 691 to 1691. Split evenly, that is about 500 for the
    // script group and 500 for Panel1, so a gain above 400 shows the group got its share.
    form->resize(1691, 700);
    // Lets the pending layout and resize events run before the widths are read.
    QCoreApplication::processEvents();
    const int groupGain = control<QWidget>("GroupBox1")->width() - 353;
    const int panelGain = control<QWidget>("Panel1")->width() - panelBefore;
    EXPECT_GT(groupGain, 400);
    // Two pixels of tolerance allow for rounding when the width is divided.
    EXPECT_NEAR(groupGain, panelGain, 2);
    // The column starts at 100 and takes the list's gain of more than 400, hence more than 500.
    EXPECT_GT(commentWidth(), 500);
    EXPECT_EQ(listRightEdge(), form->GroupBox1->ListView1->viewport()->width());
    // Narrowed again, it gives the width back down to the designed comment column.
    form->resize(691, 480);
    QCoreApplication::processEvents();
    EXPECT_EQ(control<QWidget>("GroupBox1")->width(), 353);
    EXPECT_EQ(commentWidth(), 100);
}

// A window that is wide before it is first shown (started maximised) shares its width the same way.
TEST_F(WindowTest, AWindowShownWideSharesItsWidth)
{
    // The resize comes before show, which is why this test uses WindowTest and not Widths, whose
    // SetUp has already shown the window at its designed size.
    form->resize(1691, 700);
    form->show();
    QCoreApplication::processEvents();
    // The window has never been laid out at its designed size here, so the designed 353 serves as
    // the base instead of a measured width.
    const int groupGain = control<QWidget>("GroupBox1")->width() - 353;
    EXPECT_GT(groupGain, 400);
    EXPECT_GT(form->GroupBox1->ListView1->horizontalHeader()->sectionSize(6), 500);
}
