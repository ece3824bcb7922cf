/*
 * Ties two tool buttons together through their signals, so that pressing either one lifts the
 * other.
 */
#include "platform/ui/latching.h"

#include <QToolButton>

void latchPair(QToolButton* first, QToolButton* second, PressedClick pressedClick)
{
    for (auto [button, other] : {std::pair{first, second}, std::pair{second, first}}) {
        button->setCheckable(true);
        QObject::connect(button, &QToolButton::toggled, other, [other = other](bool down) {
            if (down)
                other->setChecked(false);
        });
        // By the time clicked arrives the button has already toggled up, so it is pressed again
        // here.
        if (pressedClick == PressedClick::StaysDown)
            QObject::connect(button, &QToolButton::clicked, button, [button = button](bool down) {
                if (!down)
                    button->setChecked(true);
            });
    }
}
