/*
 * Wraps Qt's event delivery so that a std::exception from a handler becomes a message box and the
 * event loop goes on. Termination is a process-wide flag plus a queued quit; the flag is never
 * reset and also records a request made before an application object exists.
 */
#include "platform/ui/application.h"

#include "platform/errors.h"
#include "platform/messageboxes.h"

#include "platform/ui/language.h"

#include <QMetaObject>

namespace platform {

namespace {
bool terminateFlag = false;
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    installLanguage(*this, chosenLanguage());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        showException(error);
        return true;
    }
}

void Application::showException(const std::exception& error)
{
    const auto* own = dynamic_cast<const Exception*>(&error);
    const QString text = own ? own->message() : QString::fromUtf8(error.what());
    messageBoxes().showDetailed(text, own ? own->details() : QString(), applicationTitle(), MessageIcon::Error);
}

void Application::terminate()
{
    terminateFlag = true;
    // Queued, because quit() has no effect before the event loop runs; the posted call waits for
    // it.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

bool Application::terminateRequested()
{
    return terminateFlag;
}

} // namespace platform
