// An error that escapes an event handler is shown with its text, and the program goes on.
#include "tests/app/windowfixture.h"

#include "platform/errors.h"
#include "platform/ui/application.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

class Throwing : public QObject {
public:
    // Throws for QEvent::User alone, a type Qt leaves to applications. Other events go on to
    // QObject, so the object otherwise behaves as usual.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw platform::EConvertError(QStringLiteral("'x' is not a valid integer value"));
        return QObject::event(e);
    }
};

} // namespace

TEST(ErrorReport, AnErrorEscapingAnEventIsShownAndTheLoopGoesOn)
{
    RecordingMessageBoxes boxes;
    Throwing receiver;
    // Two events are queued before the loop runs once. A second box can appear only if the loop
    // went on after the first error. The queue owns the posted events and deletes them.
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // An ASSERT and not an EXPECT, because the lines below index into the list.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("'x' is not a valid integer value"));
    EXPECT_EQ(boxes.shown[0].caption, QStringLiteral("Kelvo LPT"));
    EXPECT_EQ(boxes.shown[0].icon, platform::MessageIcon::Error);
}

TEST(ErrorReport, AGuardedHandlerReportsAndReturns)
{
    RecordingMessageBoxes boxes;
    // No event is involved here: guarded() itself catches the error. If the error got out, the
    // checks below would not be reached.
    platform::guarded([] { throw platform::EIniFileException(QStringLiteral("Unable to write to /x.par")); });
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Unable to write to /x.par"));
}

TEST(ErrorReport, AnErrorsDetailsAreShownBelowItsText)
{
    RecordingMessageBoxes boxes;
    platform::guarded([] {
        throw platform::EIniFileException(QStringLiteral("Unable to write to /x.par"),
                                          QStringLiteral("No space left on device"));
    });
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The reason stays out of the main text: the exception's second argument arrives in details
    // and is not appended to the first.
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Unable to write to /x.par"));
    EXPECT_EQ(boxes.shown[0].details, QStringLiteral("No space left on device"));
}
