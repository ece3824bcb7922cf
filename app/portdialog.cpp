/*
 * Lists the ports to choose from and returns the one selected. FormShow() rebuilds the rows from
 * the library's tab-separated lines and must run before exec(), since the constructor creates only
 * empty widgets. Each row carries its kind and device as hidden item data; FormShow() compares
 * that data to preselect a row and choice() reads it back, so the visible text can change freely.
 * A change of the current row refreshes the detail label below the list.
 */
#include "app/portdialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "hw\tNAME\t0xBASE\tok" / "…\tin use" / "…\tREASON\tFIX", and "ftdi\tDEVICE\tCHIP\t…" likewise
// (drivers/inpout32.h), in the dialog's words.
QString stateText(const QStringList& fields)
{
    // Field 3 is the state. value() gives an empty string past the end, so a line cut short counts
    // as unavailable with an empty reason.
    if (fields.value(3) == u"ok")
        return PortDialog::tr("свободен");
    if (fields.value(3) == u"in use")
        return PortDialog::tr("используется сейчас");
    return PortDialog::tr("недоступен: %1").arg(fields.value(3));
}

} // namespace

// The widgets belong to the dialog as their Qt parent and are deleted with it.
PortDialog::PortDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormPort"));
    setWindowTitle(tr("Порт"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(tr("Порт, с которым работает программа:"), this));
    PortList = new QListWidget(this);
    PortList->setObjectName(QStringLiteral("PortList"));
    column->addWidget(PortList, 1);
    // A reason and its fix are often wider than the list: the selected row is shown whole, wrapped, below it.
    PortDetails = new QLabel(this);
    PortDetails->setObjectName(QStringLiteral("PortDetails"));
    PortDetails->setWordWrap(true);
    column->addWidget(PortDetails);
    // Runs with no item when the list is emptied, which blanks the label. A row without a tooltip
    // shows its text alone; otherwise the tooltip follows on a second line.
    connect(PortList, &QListWidget::currentItemChanged, this, [this](const QListWidgetItem* item) {
        PortDetails->setText(!item ? QString()
                             : item->toolTip().isEmpty() ? item->text()
                                                         : QStringLiteral("%1\n%2").arg(item->text(), item->toolTip()));
    });
    EnvironmentNote = new QLabel(this);
    EnvironmentNote->setObjectName(QStringLiteral("EnvironmentNote"));
    EnvironmentNote->setWordWrap(true);
    column->addWidget(EnvironmentNote);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BitBtn1"));
    ok->setDefault(true);
    buttons->addButton(tr("Отменить"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("BitBtn2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);
    resize(460, 240);
}

// Can be called again for each showing: the list is rebuilt from nothing, with the simulated port
// always as row 0.
void PortDialog::FormShow(const std::string& ports, const PortChoice& current)
{
    PortList->clear();
    addRow(tr("Симуляция"), {QStringLiteral("sim"), {}},
           tr("Симулированный порт; его показывает и меняет lptsim"));
    // A board taken as the first one found is in use under a device string other than the one it was chosen by.
    int inUse = 0;
    // The line "hw\tparport0\t0x378\tok" becomes the row "parport0 (0x378) — свободен" with the
    // data hw and parport0. Field 4, the fix, is absent there, so the tooltip stays empty.
    for (const QString& line : QString::fromLocal8Bit(ports).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u'\t');
        const QString fix = fields.value(4);
        // Taken before addRow(), so the count is the index this row is about to get: with only the
        // simulated row present it is 1. Moving it after the call would point one row too far.
        if (fields.value(3) == u"in use")
            inUse = PortList->count();
        addRow(QStringLiteral("%1 (%2) — %3").arg(fields.value(1), fields.value(2), stateText(fields)),
               {fields.value(0), fields.value(1)}, fix.isEmpty() ? QString() : tr("Что сделать: %1").arg(fix));
    }
    // Kind and device must both match. Ports that cannot be had are compared too, so the current
    // choice stays selected even when it is unavailable.
    for (int row = 0; row < PortList->count(); ++row)
        if (PortList->item(row)->data(Qt::UserRole).toStringList() == QStringList{current.kind, current.device})
            PortList->setCurrentRow(row);
    // No exact match: falls back to the row marked in use, or to row 0, the simulated port, when
    // no line has that state.
    if (PortList->currentRow() < 0)
        PortList->setCurrentRow(inUse);
    const bool fromEnvironment = environmentChoosesPort();
    EnvironmentNote->setVisible(fromEnvironment);
    EnvironmentNote->setText(fromEnvironment ? tr("Порт задан переменной окружения KELVO_LPT_PORT=%1: "
                                                              "выбор будет запомнен, но пока она задана, действует она.")
                                                   .arg(qEnvironmentVariable("KELVO_LPT_PORT"))
                                             : QString());
}

PortChoice PortDialog::choice() const
{
    // With no current row the answer is the simulated port, so the caller gets a usable kind in
    // either case.
    const QStringList chosen = PortList->currentItem() ? PortList->currentItem()->data(Qt::UserRole).toStringList()
                                                       : QStringList{QStringLiteral("sim"), QString()};
    return {chosen.value(0), chosen.value(1)};
}

void PortDialog::addRow(const QString& text, const PortChoice& choice, const QString& toolTip)
{
    // Constructing the item with the list as parent appends it at once and hands it to the list to
    // delete.
    auto* item = new QListWidgetItem(text, PortList);
    // The order, kind then device, is what FormShow() compares and choice() unpacks.
    item->setData(Qt::UserRole, QStringList{choice.kind, choice.device});
    item->setToolTip(toolTip);
}
