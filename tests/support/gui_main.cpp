// main() of the widget tests: an offscreen application object, then every test.
#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The tests read the window's own texts, whatever the locale they run under; English is asked for by name.
    setenv("KELVO_LPT_LANG", "ru", 1);
    platform::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
