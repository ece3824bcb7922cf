// kelvo-lpt --help says where other programs find the port.
#include "app/commandline.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Both variables are set before helpText() builds the text, and only KELVO_LPT_CONTROL is removed
// again; XDG_RUNTIME_DIR keeps the folder after the call.
QString helpWith(const char* control, const QByteArray& runtime)
{
    qputenv("KELVO_LPT_CONTROL", control);
    qputenv("XDG_RUNTIME_DIR", runtime);
    const QString text = helpText();
    qunsetenv("KELVO_LPT_CONTROL");
    return text;
}

} // namespace

TEST(HelpText, NamesTheSocketThePathTheVariableOrOff)
{
    QTemporaryDir runtime;
    const QByteArray folder = runtime.path().toLocal8Bit();
    EXPECT_TRUE(helpWith("/x/lab.sock", folder).contains(QStringLiteral("control socket\n  /x/lab.sock\n")));
    // An empty variable does not mean an empty path: the help then names kelvo-lpt/control below
    // XDG_RUNTIME_DIR, here the temporary folder.
    EXPECT_TRUE(helpWith("", folder).contains(QStringLiteral("  %1/kelvo-lpt/control\n").arg(runtime.path())));
    EXPECT_TRUE(helpWith("off", folder).contains(QStringLiteral("The control socket is off (KELVO_LPT_CONTROL=off).")));
    EXPECT_TRUE(helpWith("off", folder).startsWith(QStringLiteral("Usage: kelvo-lpt [FILE.par]\n")));
}

TEST(HelpText, SaysHowTheLanguageIsChosen)
{
    EXPECT_TRUE(helpText().contains(QStringLiteral("English for any other; KELVO_LPT_LANG=ru|en chooses.\n")));
}
