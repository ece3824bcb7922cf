/*
 * Finds a dialog's controls by object name and then reads, sets or clicks them, so that tests use
 * the real widgets and their signals. The shorthands for fields, boxes and buttons share one typed
 * lookup, which records a test failure and returns null when nothing matches. Callers must
 * therefore name a control that the dialog has.
 */
#pragma once
// Reading and driving a dialog's controls by their names, as a user sees them.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// The search covers nested children and matches the type as well as the name. ADD_FAILURE is used
// because the ASSERT macros need a function returning void.
template <typename Control>
Control* control(const QWidget& dialog, const QString& name)
{
    auto* found = dialog.findChild<Control*>(name);
    if (!found)
        ADD_FAILURE() << "no control " << name.toStdString();
    return found;
}

inline QLineEdit* edit(const QWidget& dialog, const QString& name = QStringLiteral("Edit1"))
{
    return control<QLineEdit>(dialog, name);
}

inline QCheckBox* box(const QWidget& dialog, int number)
{
    return control<QCheckBox>(dialog, QStringLiteral("CheckBox%1").arg(number));
}

// Numbers of the checked boxes among first..last.
inline std::vector<int> checkedBoxes(const QWidget& dialog, int first, int last)
{
    std::vector<int> checked;
    for (int number = first; number <= last; ++number)
        if (box(dialog, number)->isChecked())
            checked.push_back(number);
    return checked;
}

// Also unchecks the boxes in the range that are not listed; boxes outside it stay as they are.
inline void checkOnly(const QWidget& dialog, int first, int last, const std::vector<int>& numbers)
{
    for (int number = first; number <= last; ++number)
        box(dialog, number)->setChecked(std::find(numbers.begin(), numbers.end(), number) != numbers.end());
}

inline void clickOk(const QWidget& dialog)
{
    control<QPushButton>(dialog, QStringLiteral("BitBtn1"))->click();
}

inline void clickCancel(const QWidget& dialog)
{
    control<QPushButton>(dialog, QStringLiteral("BitBtn2"))->click();
}

// The controls successive Tab presses visit, from the first stop on (the chain is a ring through the dialog).
inline std::vector<QString> tabStops(QWidget& dialog, const QString& first, size_t count)
{
    // Stays empty if the first widget is not found. Because the chain is a ring, only the count
    // ends the walk, and a count above the number of stops would repeat them.
    std::vector<QString> stops;
    QWidget* widget = dialog.findChild<QWidget*>(first);
    while (widget && stops.size() < count) {
        stops.push_back(widget->objectName());
        do
            widget = widget->nextInFocusChain();
        while (widget->focusPolicy() == Qt::NoFocus || !(widget->focusPolicy() & Qt::TabFocus));
    }
    return stops;
}

// Makes GoogleTest print a QString as readable text when a comparison fails.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
