#pragma once
// The application object: shows an error that escapes an event handler as a message box and goes on.
#include <QApplication>
#include <exception>

namespace platform {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The application's error report: a message box with the error's text, and its details below it.
    static void showException(const std::exception& error);
    // Ends the application as soon as its message loop runs (or at once, when it runs already).
    static void terminate();
    static bool terminateRequested();
};

// Runs a handler; an error escaping it goes to the error report and the caller goes on.
template <typename Handler>
void guarded(Handler&& handler)
{
    try {
        handler();
    } catch (const std::exception& error) {
        Application::showException(error);
    }
}

} // namespace platform
