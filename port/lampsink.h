#pragma once
// Where the port operations show what they wrote or read.
#include <cstdint>

class LampSink {
public:
    virtual ~LampSink() = default;
    virtual void showDataLamps(uint8_t value) = 0;
    virtual void showControlLamps(uint8_t value) = 0;
    virtual void showStatusLamps(uint8_t image) = 0;
};

// For runs that nobody watches on lamps: the headless runner and the benchmarks.
class NullLampSink final : public LampSink {
public:
    void showDataLamps(uint8_t) override {}
    void showControlLamps(uint8_t) override {}
    void showStatusLamps(uint8_t) override {}
};
