/*
 * Passes each access to the wrapped port first, then reports its low byte to the observers in the
 * order they were added. Observers are kept as plain pointers, so each must be removed before it
 * is destroyed.
 */
#include "port/observeddriver.h"

#include <algorithm>

void ObservedDriver::Out32(uint16_t address, uint16_t value)
{
    port_.Out32(address, value);
    for (PortObserver* observer : observers_)
        observer->portAccessed(address, static_cast<uint8_t>(value), true);
}

uint16_t ObservedDriver::Inp32(uint16_t address)
{
    const uint16_t value = port_.Inp32(address);
    for (PortObserver* observer : observers_)
        observer->portAccessed(address, static_cast<uint8_t>(value), false);
    return value;
}

void ObservedDriver::addObserver(PortObserver& observer)
{
    observers_.push_back(&observer);
}

void ObservedDriver::removeObserver(PortObserver& observer)
{
    // Drops one registration per call.
    const auto found = std::find(observers_.begin(), observers_.end(), &observer);
    if (found != observers_.end())
        observers_.erase(found);
}
