// The help page on lptrun lists every option that lptrun --help lists.
#include "tests/support/files.h"
#include "tests/support/program.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(LptRunHelpPage, NamesEveryOptionOfTheHelpText)
{
    const QString text = asText(runProgram({LPTRUN_PATH, {"--help"}})).out;
    const QString html = textOf(QStringLiteral(HELP_PAGES "/lptrun.html"));

    // Option lines of the help text: two spaces, then the option.
    static const QRegularExpression optionLine(QStringLiteral("^  (?:-h, )?(--[a-z-]+)"),
                                               QRegularExpression::MultilineOption);
    int options = 0;
    for (const QRegularExpressionMatch& option : optionLine.globalMatch(text)) {
        ++options;
        EXPECT_TRUE(html.contains(QStringLiteral("<code>%1").arg(option.captured(1)))) << option.captured(1).toStdString();
    }
    EXPECT_GT(options, 0) << text.toStdString();
}
