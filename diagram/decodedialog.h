#pragma once
// "Декодировать": the decoder, the line for each of its channels, the baud rate for uart, and the stretch to
// decode (the visible part or between the markers). Refuses, with the reason, a required channel left without
// a line. Shown window-modal with open(), so that nothing waits on it.
#include "diagram/decoder.h"

#include <QDialog>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QSpinBox;

namespace diagram {

class DecodeDialog final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMostChannels = 9;

    explicit DecodeDialog(QWidget* parent);

    // The stretches to choose from: the visible part, and between the markers when both are set.
    void load(const files::ExportRange& visible, const std::optional<files::ExportRange>& betweenMarkers);
    DecodeRequest request() const;

    QComboBox* DecoderBox = nullptr;
    std::array<QComboBox*, kMostChannels> ChannelBoxes{};
    QSpinBox* BaudBox = nullptr;
    QComboBox* RangeBox = nullptr;
    QLabel* ReasonLabel = nullptr;

    // OK: accepts only a request with every required channel assigned; otherwise shows why and stays open.
    void OkClick();

private:
    void showChannels();

    std::array<QLabel*, kMostChannels> channelLabels_{};
    std::array<std::optional<files::ExportRange>, 2> ranges_;
};

} // namespace diagram
