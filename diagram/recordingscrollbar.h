#pragma once
// The scroll bar under the traces. While the view follows, its range and value move a little every second,
// mostly by less than a pixel of the bar. Repainting it then draws the same picture, and in the Fusion
// style that costs milliseconds (the raster engine hands the bar's gradients to other threads and waits for
// them), more than a frame of the traces. So it repaints only when what it shows has changed.
#include <QScrollBar>

#include <optional>

namespace diagram {

class RecordingScrollBar final : public QScrollBar {
public:
    explicit RecordingScrollBar(QWidget* parent);

protected:
    void sliderChange(SliderChange change) override;

private:
    // Where the slider is, and whether either arrow can move it: all a change of range or value can show.
    struct Shown {
        QRect slider;
        bool noRange;
        bool atMinimum;
        bool atMaximum;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const;

    std::optional<Shown> shown_;
};

} // namespace diagram
