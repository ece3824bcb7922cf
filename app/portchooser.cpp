/*
 * Moves the driver to another port, at start-up from the remembered choice and later from the
 * dialog. Both ways go through the driver's reattach(), which reports a failure in a refusal text
 * that is shown to the user. A later switch also resets the port, darkens the lamps and redraws
 * the port status, in that order. While a script runs or the environment names the port, the
 * choice is only stored.
 */
#include "app/portchooser.h"
#include "app/windowtexts.h"

#include "app/portdialog.h"
#include "app/portstatus.h"
#include "exec/session.h"
#include "panel/lamps.h"
#include "platform/messageboxes.h"
#include "platform/ui/application.h"
#include "port/driverload.h"
#include "port/inpout.h"

namespace {

const QString kSimulated = QStringLiteral("sim");

} // namespace

bool takeRememberedPort(PortLibrary& driver)
{
    // With the environment variable set, the settings file is not even read.
    const std::optional<PortChoice> choice = environmentChoosesPort() ? std::nullopt : rememberedPort();
    // Nothing to re-attach: the driver stays on the port it already has.
    if (!choice || choice->kind == kSimulated)
        return true;
    std::string refusal;
    if (driver.reattach(choice->kind.toStdString(), choice->device.toStdString(), refusal))
        return true;
    platform::messageBoxes().showDetailed(driverLoadFailureText(InpoutLibrary::LoadResult::CannotLoad),
                                          QString::fromLocal8Bit(refusal), platform::applicationTitle(),
                                          platform::MessageIcon::None);
    // Yes lets start-up go on without the remembered port; any other answer returns false to the
    // caller.
    return platform::messageBoxes().ask(WindowTexts::tr("Продолжить работу с симулированным портом?"),
                                        platform::applicationTitle()) == platform::Answer::Yes;
}

PortChooser::PortChooser(QWidget* window, PortLibrary& driver, Session& session, IndicatorPanels& lamps,
                         PortStatus& status)
    : driver_(driver), session_(session), lamps_(lamps), status_(status), dialog_(new PortDialog(window))
{
}

PortChooser::~PortChooser() = default; // the dialog goes with the window

void PortChooser::choose()
{
    dialog_->FormShow(driver_.ports(), status_.choice());
    if (dialog_->exec() == QDialog::Accepted)
        use(dialog_->choice());
}

void PortChooser::use(const PortChoice& choice)
{
    // Two reasons to store without switching. Only the running script gets a message here; the
    // dialog has its own note about the environment variable.
    if (environmentChoosesPort() || session_.running()) {
        rememberPort(choice);
        if (session_.running())
            platform::messageBoxes().show(WindowTexts::tr("Порт сменится при следующем запуске программы: сейчас "
                                                         "выполняется скрипт."),
                                          platform::applicationTitle(), platform::MessageIcon::Information);
        return;
    }
    std::string refusal;
    // Leaves before rememberPort(), so a port that was refused is not tried again at the next
    // start.
    if (!driver_.reattach(choice.kind.toStdString(), choice.device.toStdString(), refusal)) {
        platform::messageBoxes().showDetailed(WindowTexts::tr("Этот порт получить не удалось; программа работает "
                                                             "с прежним."),
                                              QString::fromLocal8Bit(refusal), platform::applicationTitle(),
                                              platform::MessageIcon::Error);
        return;
    }
    rememberPort(choice);
    // The reset must follow a successful reattach() to reach the new port. The lamps are then set
    // to 0 so they do not keep showing values from the old one.
    session_.port().resetPort();
    lamps_.showDataLamps(0);
    lamps_.showControlLamps(0);
    // Asks the driver for its description again and drops the notices collected for the previous
    // port.
    status_.redescribe();
}
