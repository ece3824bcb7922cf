#pragma once
// The seventeen lamps of the preview: data, control and status strips. Data and control lamps are also
// switches: a click flips that one line and writes the register at once.
#include "platform/ui/paintbox.h"
#include "port/driver.h"
#include "port/lampsink.h"
#include "port/state.h"

#include <QFrame>
#include <array>

class IndicatorPanels final : public LampSink {
public:
    IndicatorPanels(MainState& state, QWidget* parent);

    // Strips, 201 x 33, white and sunken.
    QFrame* Panel2;  // data
    QFrame* Panel3;  // control
    QFrame* Panel10; // status
    // Indexed by register bit: data 0..7 (PaintBox1..8), control 0..3 (PaintBox9..12), status image 0..4
    // (PaintBox14..18).
    std::array<PaintBox*, 8> dataLamps{};
    std::array<PaintBox*, 4> controlLamps{};
    std::array<PaintBox*, 5> statusLamps{};

    // First pictures: data lamps dark red, status lamps dark yellow; control lamps come from showControlLamps.
    void drawFirstPictures();

    void showDataLamps(uint8_t value) override;
    void showControlLamps(uint8_t value) override;
    void showStatusLamps(uint8_t image) override;

    // The click decides by what the lamp shows, then writes the whole register value.
    void dataLampClick(int bit, PortDriver& driver);
    void controlLampClick(int bit, PortDriver& driver);

private:
    QFrame* makeStrip(const char* name, QWidget* parent);
    PaintBox* makeLamp(const QString& name, const QString& hint, int x, QFrame* strip);
    void drawLamp(PaintBox* lamp, int picture);
    void toggleLamp(PaintBox* lamp, bool& lit, uint8_t& value, int bit, uint16_t address, PortDriver& driver);

    MainState& state_;
};
