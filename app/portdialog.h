#pragma once
// The "Порт…" dialog: the simulated port, every real port and every USB FTDI board the driver library sees, each
// with its base address or chip and whether it can be had now (and if not, why and what to do).
#include "app/portsettings.h"

#include <QDialog>

#include <string>

class QLabel;
class QListWidget;

class PortDialog final : public QDialog {
    Q_OBJECT
public:
    explicit PortDialog(QWidget* parent);

    // ports: the library's LibraryPorts lines; current: the choice to select, else the port in use.
    void FormShow(const std::string& ports, const PortChoice& current);
    // The selected row's port.
    PortChoice choice() const;

    QListWidget* PortList;
    QLabel* PortDetails; // the selected row whole: its state, reason and fix
    QLabel* EnvironmentNote;

private:
    void addRow(const QString& text, const PortChoice& choice, const QString& toolTip);
};
