// A row that stops a run: the comment box, the 6th status panel's sentence and the red row, until the next
// run or edit.
#include "tests/app/windowfixture.h"

#include <QColor>
#include <QLineEdit>
#include <QStatusBar>

// Loads a three-row script whose second row holds an unreadable number, runs it on the test clock
// and checks how the stop is reported and how the report goes away. SetUp switches to programming
// mode before it fills the table; each test then calls runToTheEnd and reads the panel and the
// row's background through the helpers. The bad cell is the digit 2 followed by two capital
// letters O, so it only looks like 200.
class RowErrorShown : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        click("ButTrigger");
        form->GroupBox1->setRows({{"SET_DATA", "1", " ", " ", " ", " "},
                                  {"SET_DATA", "2OO", " ", " ", " ", " "},
                                  {"STOP", " ", " ", " ", " ", " "}});
        form->GroupBox1->selectLastRow();
    }
    void runToTheEnd()
    {
        click("ButRun");
        clock.advance(100);
    }
    QString panel() { return control<QLabel>("StatusPanel5")->text(); }
    QColor background(int row)
    {
        return form->GroupBox1->table().index(row, 1).data(Qt::BackgroundRole).value<QColor>();
    }
};

TEST_F(RowErrorShown, NamesTheRowTheCellAndTheTextAndMarksTheRowRed)
{
    runToTheEnd();
    ASSERT_FALSE(form->ButRun->isChecked());
    // The comment box counts rows from zero and the panel counts from one, so the same row is 1
    // here and 2 in the sentence below.
    EXPECT_EQ(form->GroupBox1->Edit6->text(), QStringLiteral("1: Error"));
    EXPECT_EQ(panel(), QStringLiteral("Строка 2, Пар.1: «2OO» — не число"));
    EXPECT_TRUE(control<QLabel>("StatusPanel5")->isVisibleTo(form.get()));
    EXPECT_EQ(background(1), QColor(255, 150, 150));
    EXPECT_FALSE(background(0).isValid());
    // Panels 0-2 keep their own texts, and the bar shows no message over them.
    EXPECT_EQ(statusText(1), QStringLiteral("Статус: Останов"));
    EXPECT_TRUE(form->statusBar()->currentMessage().isEmpty());
    EXPECT_EQ(form->statusBar()->findChildren<QLabel*>().indexOf(control<QLabel>("StatusPanel5")),
              form->statusBar()->findChildren<QLabel*>().size() - 1);
}

TEST_F(RowErrorShown, AnEditEndsTheError)
{
    runToTheEnd();
    form->GroupBox1->selectRow(1);
    form->GroupBox1->Edit1->setText(QStringLiteral("200"));
    form->GroupBox1->ButEnterClick();
    EXPECT_EQ(panel(), QString());
    EXPECT_FALSE(control<QLabel>("StatusPanel5")->isVisibleTo(form.get()));
    EXPECT_FALSE(background(1).isValid());
}

TEST_F(RowErrorShown, TheNextRunEndsTheError)
{
    runToTheEnd();
    click("ButRun");
    EXPECT_EQ(panel(), QString());
    EXPECT_FALSE(background(1).isValid());
    // The script still holds the bad cell, so the second run stops at the same row and the
    // sentence returns.
    clock.advance(100);
    EXPECT_EQ(panel(), QStringLiteral("Строка 2, Пар.1: «2OO» — не число"));
}
