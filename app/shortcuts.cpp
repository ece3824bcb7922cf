// Keyboard shortcuts of the main window.
#include "app/events.h"

#include "app/lpt.h"

#include "platform/ui/application.h"

#include <QAction>
#include <QShortcut>
#include <QToolButton>

void addShortcuts(TMainForm& form)
{
    const std::pair<QAction*, QKeySequence> items[] = {
        {form.New1, QKeySequence(Qt::CTRL | Qt::Key_N)}, {form.Open1, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {form.Save1, QKeySequence(Qt::CTRL | Qt::Key_S)}, {form.Run2, QKeySequence(Qt::Key_F9)},
        {form.Step1, QKeySequence(Qt::Key_F8)},           {form.Content1, QKeySequence(Qt::Key_F1)},
    };
    for (const auto& [item, keys] : items)
        item->setShortcut(keys);

    // The stop keys end a run and nothing else. The menu item lists its key, which acts there only while the
    // menu is open, as a click on the item would.
    const QKeySequence stopKey(Qt::SHIFT | Qt::Key_F5);
    form.Stop1->setShortcut(stopKey);
    form.Stop1->setShortcutContext(Qt::WidgetShortcut);
    RunControls& run = form.runControls();
    for (const QKeySequence& keys : {stopKey, QKeySequence(Qt::Key_Escape)})
        QObject::connect(new QShortcut(keys, &form), &QShortcut::activated, &form,
                         [&run] { platform::guarded([&run] { run.stopRunning(); }); });
}
