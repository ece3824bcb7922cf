/*
 * Keeps the port panel up to date from the driver's description and its notices. show() reads the
 * description anew and starts with no notices; a timer then collects new ones, and both paths
 * redraw through showPanel().
 */
#include "app/portstatus.h"
#include "app/windowtexts.h"

#include "app/controls.h"
#include "platform/timers.h"
#include "port/inpout.h"

PortStatus::PortStatus(MainWindowControls& controls, PortLibrary& driver, platform::WindowTimers& timers)
    : controls_(controls), driver_(driver), timers_(timers),
      port_(describeLibraryPort(QString::fromStdString(driver.description())))
{
    // The callback holds this object's address, so the destructor must kill the timer.
    timers_.setTimer(kNoticeTimerId, kNoticeEveryMs, [this] { takeNotices(); });
}

PortStatus::~PortStatus()
{
    timers_.killTimer(kNoticeTimerId);
}

PortChoice PortStatus::choice() const
{
    return portChoiceOf(QString::fromStdString(driver_.description()));
}

void PortStatus::show(const QString& controlPath)
{
    port_ = describeLibraryPort(QString::fromStdString(driver_.description()));
    controlPath_ = controlPath;
    // Earlier notices may concern a port no longer in use.
    notices_.clear();
    showPanel();
}

void PortStatus::takeNotices()
{
    const QString told = QString::fromLocal8Bit(driver_.notices());
    // Nothing new: the panel is not redrawn on every tick.
    if (told.isEmpty())
        return;
    notices_ += told;
    showPanel();
}

void PortStatus::showPanel()
{
    if (notices_.isEmpty()) {
        controls_.showPort(portPanelText(port_), portPanelToolTip(port_, controlPath_));
        return;
    }
    controls_.showPort(WindowTexts::tr("%1 — предупреждение драйвера").arg(portPanelText(port_)),
                       WindowTexts::tr("Драйвер сообщил:\n%1%2").arg(notices_, portPanelToolTip(port_, controlPath_)));
}
