// Keyboard shortcuts of the main window.
#include "app/lpt.h"

#include "platform/ui/application.h"

#include <QAction>
#include <QShortcut>
#include <QToolButton>

void TMainForm::addShortcuts()
{
    const std::pair<QAction*, QKeySequence> items[] = {
        {New1, QKeySequence(Qt::CTRL | Qt::Key_N)}, {Open1, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {Save1, QKeySequence(Qt::CTRL | Qt::Key_S)}, {Run2, QKeySequence(Qt::Key_F9)},
        {Step1, QKeySequence(Qt::Key_F8)},           {Content1, QKeySequence(Qt::Key_F1)},
    };
    for (const auto& [item, keys] : items)
        item->setShortcut(keys);

    // The stop keys end a run and nothing else: with no run going on, stopping would also end a generator or
    // a monitor that a single step started. The menu item lists its key, which acts there only while the menu
    // is open, as a click on the item would.
    const QKeySequence stopKey(Qt::SHIFT | Qt::Key_F5);
    Stop1->setShortcut(stopKey);
    Stop1->setShortcutContext(Qt::WidgetShortcut);
    for (const QKeySequence& keys : {stopKey, QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this] {
            if (ButRun->isChecked())
                platform::guarded([this] { ButStopClick(); });
        });
}
