/*
 * Compares the bar's present picture with the last one and holds back value and range changes that
 * leave it the same.
 */
#include "diagram/recordingscrollbar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace diagram {

RecordingScrollBar::RecordingScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
}

RecordingScrollBar::Shown RecordingScrollBar::shown() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            minimum() == maximum(), sliderPosition() == minimum(), sliderPosition() == maximum()};
}

void RecordingScrollBar::sliderChange(SliderChange change)
{
    const Shown now = shown();
    // An orientation change goes through whatever shown_ holds; shown_ starts empty, so the first
    // change of any kind does too.
    if (change != SliderOrientationChange && shown_ == now)
        return;
    shown_ = now;
    QScrollBar::sliderChange(change);
}

} // namespace diagram
