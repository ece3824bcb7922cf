/*
 * Walks a widget tree depth first and gathers its texts as one flat list of tagged strings. A
 * widget other than a menu gives its general properties first, then what its type adds, then its
 * actions, then its child widgets in the same way. Menus and actions can be reached by several
 * paths, so one set of visited objects, shared by the whole walk, lets them in once. The list can
 * then be narrowed to the entries with a Cyrillic letter.
 */
#include "tests/support/widgettexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QRegularExpression>
#include <QSet>

namespace {

class Collector {
public:
    void add(const QObject* owner, const char* what, const QString& text)
    {
        // Empty texts leave no entry. arg() fills the three places in one pass, so a caption that
        // itself holds %1 stays as it is.
        if (!text.isEmpty())
            texts.append(QStringLiteral("%1.%2: %3").arg(owner->objectName(), QLatin1String(what), text));
    }

    void addAction(const QAction* action)
    {
        if (action->isSeparator() || !firstVisit(action))
            return;
        add(action, "text", action->text());
        // An action without a tooltip of its own answers its text without the mnemonic: "&Open"
        // gives "Open", which would only repeat the text.
        if (action->toolTip() != QString(action->text()).remove(u'&'))
            add(action, "toolTip", action->toolTip());
        add(action, "statusTip", action->statusTip());
        if (action->menu())
            addMenu(action->menu());
    }

    void addMenu(const QMenu* menu)
    {
        // Marked before its actions are walked, so a menu met again below itself ends the walk
        // there.
        if (!firstVisit(menu))
            return;
        add(menu, "title", menu->title());
        for (const QAction* action : menu->actions())
            addAction(action);
    }

    void addWidget(const QWidget* widget)
    {
        add(widget, "windowTitle", widget->windowTitle());
        add(widget, "toolTip", widget->toolTip());
        add(widget, "statusTip", widget->statusTip());
        add(widget, "whatsThis", widget->whatsThis());
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            add(widget, "text", button->text());
        if (auto* label = qobject_cast<const QLabel*>(widget))
            add(widget, "text", label->text());
        if (auto* line = qobject_cast<const QLineEdit*>(widget)) {
            add(widget, "text", line->text());
            add(widget, "placeholderText", line->placeholderText());
        }
        if (auto* group = qobject_cast<const QGroupBox*>(widget))
            add(widget, "title", group->title());
        if (auto* combo = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i)
                add(widget, "item", combo->itemText(i));
        if (auto* tabs = qobject_cast<const QTabWidget*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(widget, "tab", tabs->tabText(i));
        if (auto* list = qobject_cast<const QListWidget*>(widget))
            for (int i = 0; i < list->count(); ++i) {
                add(widget, "item", list->item(i)->text());
                add(widget, "itemToolTip", list->item(i)->toolTip());
            }
        if (auto* table = qobject_cast<const QTableWidget*>(widget))
            addTable(table);
        if (auto* bar = qobject_cast<const QMenuBar*>(widget))
            for (const QAction* action : bar->actions())
                addAction(action);
        // Submenus are reached through the menu's actions, so the walk does not go on to its
        // children.
        if (auto* menu = qobject_cast<const QMenu*>(widget)) {
            addMenu(menu);
            return;
        }
        // A menu bar's actions come by here a second time and add nothing.
        for (const QAction* action : widget->actions())
            addAction(action);
        for (const QObject* child : widget->children())
            if (auto* childWidget = qobject_cast<const QWidget*>(child))
                addWidget(childWidget);
    }

    void addTable(const QTableWidget* table)
    {
        // Header and cell items are null where none was set.
        for (int column = 0; column < table->columnCount(); ++column)
            if (const QTableWidgetItem* header = table->horizontalHeaderItem(column))
                add(table, "header", header->text());
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                if (const QTableWidgetItem* cell = table->item(row, column)) {
                    add(table, "cell", cell->text());
                    add(table, "cellToolTip", cell->toolTip());
                }
    }

    QStringList texts;

private:
    // A menu or an action is reached from its menu bar, its widget and its parent; its texts count once.
    bool firstVisit(const QObject* object) { return !visited.contains(object) && (visited.insert(object), true); }

    QSet<const QObject*> visited;
};

} // namespace

QStringList widgetTexts(const QWidget* root)
{
    // A new collector for each call, so a second call lists the menus again.
    Collector collector;
    collector.addWidget(root);
    return collector.texts;
}

QStringList withCyrillic(const QStringList& texts)
{
    // A match anywhere keeps the entry, so a Cyrillic object name counts too.
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return texts.filter(cyrillic);
}
