// The help page on lptrun lists every option that lptrun --help lists.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(LptRunHelpPage, NamesEveryOptionOfTheHelpText)
{
    QProcess lptrun;
    lptrun.start(QStringLiteral(LPTRUN_PATH), {QStringLiteral("--help")});
    ASSERT_TRUE(lptrun.waitForFinished(10000));
    const QString text = QString::fromUtf8(lptrun.readAllStandardOutput());
    QFile page(QStringLiteral(HELP_PAGES "/lptrun.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());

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
