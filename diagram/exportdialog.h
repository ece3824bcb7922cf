#pragma once
// "Экспорт": which stretch (the whole recording, between markers A and B, the visible part) in which format (VCD
// at a chosen timescale, a sigrok session at a chosen sample rate, CSV of changes), with what the choice will
// hold: its events, its length, and the memory a viewer that expands it into samples will need.
#include "files/vcdwriter.h"

#include <QDialog>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class PortRecorder;

namespace diagram {

struct ExportChoice {
    enum class Range { Whole, Markers, Visible };
    enum class Format { Vcd, Sigrok, Csv };
    files::ExportRange range;
    Format format = Format::Vcd;
    int64_t tickNs = 1000; // the VCD's timescale, or the session's sample period
};

class ExportDialog final : public QDialog {
    Q_OBJECT
public:
    // Above this a warning: a sample-based viewer would need more memory than most machines give it.
    static constexpr double kWarnBytes = 1e9;

    ExportDialog(const PortRecorder& recording, QWidget* parent);

    // The ranges as they stand now, nothing for one that cannot be had (markers not both set); sigrok says whether
    // the session format can be written.
    void load(const std::array<std::optional<files::ExportRange>, 3>& ranges, bool sigrok);
    ExportChoice choice() const;

    QComboBox* RangeBox = nullptr;
    QComboBox* FormatBox = nullptr;
    QComboBox* TickBox = nullptr;
    QLabel* InfoLabel = nullptr;
    QPushButton* OkButton = nullptr;

private:
    void showTicks();
    void showInfo();

    const PortRecorder& recording_;
    std::array<std::optional<files::ExportRange>, 3> ranges_;
};

} // namespace diagram
