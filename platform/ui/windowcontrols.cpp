/*
 * Creates the window's buttons, panels, groups, actions and grids with shared settings, handing
 * each to the given parent, which owns it. Icons come from the program's resources through
 * iconFor.
 */
#include "platform/ui/windowcontrols.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QToolButton>

namespace platform {

QIcon iconFor(const QString& name)
{
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

QToolButton* makeButton(const QString& name, const QString& hint, QWidget* parent, QSize size, const QString& icon)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(iconFor(icon.isEmpty() ? name : icon));
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    // A default QSize is invalid, so without a size the button is left for its layout to size.
    if (size.isValid())
        button->setFixedSize(size);
    return button;
}

QFrame* makePanel(const QString& name, QWidget* parent, QFrame::Shadow shadow)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    // The shadow also picks the shape: Plain means no frame at all, while Sunken and Raised need
    // Panel to be visible.
    panel->setFrameShape(shadow == QFrame::Plain ? QFrame::NoFrame : QFrame::Panel);
    panel->setFrameShadow(shadow);
    return panel;
}

QGroupBox* makeGroup(const QString& name, const QString& caption, QWidget* parent)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(name);
    return group;
}

QAction* makeAction(const QString& name, const QString& text, QObject* parent, const QString& icon)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(name);
    // Unlike makeButton, no icon is looked up under the action's own name.
    if (!icon.isEmpty())
        action->setIcon(iconFor(icon));
    return action;
}

QGridLayout* tightGrid(QWidget* owner)
{
    // Passing the owner installs the grid as its layout, so the owner must not have one yet.
    auto* grid = new QGridLayout(owner);
    grid->setContentsMargins(3, 2, 3, 2);
    grid->setHorizontalSpacing(1);
    grid->setVerticalSpacing(1);
    grid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return grid;
}

} // namespace platform
