#include "app/sharingsplitter.h"

#include <QResizeEvent>
#include <algorithm>

void SharingSplitter::resizeEvent(QResizeEvent* event)
{
    const QList<int> before = sizes();
    QSplitter::resizeEvent(event);
    if (count() != 2)
        return;
    const QList<int> laidOut = sizes();
    const int total = laidOut[0] + laidOut[1];
    // The first layout gives the panel column all it has beyond its designed width (a window shown maximised);
    // later ones are a change of the window's width.
    const bool first = event->oldSize().width() <= 0;
    const int change = first ? laidOut[1] - widget(1)->sizeHint().width() : event->size().width() - event->oldSize().width();
    if (change == 0 || (first && change < 0))
        return;
    const int from = first ? laidOut[0] : before[0];
    // Neither side below its minimum; the script group wins when there is not room for both.
    const int script = std::max(widget(0)->minimumWidth(), std::min(from + change / 2, total - widget(1)->minimumWidth()));
    setSizes({script, total - script});
}
