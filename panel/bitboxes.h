#pragma once
// Rows of check boxes that each stand for one bit of a byte: boxes[i] for bits[i].
#include <QCheckBox>

#include <array>
#include <cstddef>
#include <cstdint>

// Eight boxes for bits 7..0, bit 7 at the left.
inline constexpr std::array<uint8_t, 8> kBitsHighFirst{128, 64, 32, 16, 8, 4, 2, 1};
// Eight boxes indexed by their bit.
inline constexpr std::array<uint8_t, 8> kBitsLowFirst{1, 2, 4, 8, 16, 32, 64, 128};

// Ticks each box whose bit is set in value.
template <size_t N>
void showBits(const std::array<QCheckBox*, N>& boxes, const std::array<uint8_t, N>& bits, uint8_t value)
{
    for (size_t i = 0; i < N; ++i)
        boxes[i]->setChecked(value & bits[i]);
}

// The bits of the ticked boxes; a bit no box stands for is 0.
template <size_t N>
uint8_t bitsOf(const std::array<QCheckBox*, N>& boxes, const std::array<uint8_t, N>& bits)
{
    uint8_t value = 0;
    for (size_t i = 0; i < N; ++i)
        if (boxes[i]->isChecked())
            value |= bits[i];
    return value;
}
