#pragma once
// Small builders for a main window's controls, which its layouts place: each gets its name as objectName.
#include <QFrame>
#include <QIcon>
#include <QSize>
#include <QString>

class QAction;
class QGridLayout;
class QGroupBox;
class QObject;
class QToolButton;
class QWidget;

namespace platform {

// The program's icon of that name, from its resources (":/icons/<name>.svg").
QIcon iconFor(const QString& name);
// A flat 16 x 16 icon button with its hint; the icon is the one named like the button unless another is named.
QToolButton* makeButton(const QString& name, const QString& hint, QWidget* parent, QSize size = {},
                        const QString& icon = {});
// A panel without a frame, or with a sunken or raised one.
QFrame* makePanel(const QString& name, QWidget* parent, QFrame::Shadow shadow = QFrame::Plain);
QGroupBox* makeGroup(const QString& name, const QString& caption, QWidget* parent);
QAction* makeAction(const QString& name, const QString& text, QObject* parent, const QString& icon = {});
// A grid of buttons packed tight at the top of its owner.
QGridLayout* tightGrid(QWidget* owner);

} // namespace platform
