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
