#pragma once
// A mark at one time of the recording, named by a letter and drawn as a line across the rows: the markers A and
// B the user sets with the mouse; the trigger's T, drawn at each of its matches.
#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

namespace diagram {

class Marker {
public:
    Marker(QString name, QColor colour) : name_(std::move(name)), colour_(colour) {}

    const QString& name() const { return name_; }
    const std::optional<int64_t>& time() const { return time_; }
    void setTime(int64_t ns) { time_ = ns; }

    // The line from the top of the ruler to bottom at x, its name beside it at the ruler's foot.
    void paint(QPainter& painter, int x, int rulerHeight, int bottom) const;

private:
    QString name_;
    QColor colour_;
    std::optional<int64_t> time_;
};

} // namespace diagram
