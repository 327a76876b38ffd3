// The buses a laptop's own input devices sit on (the PS/2 controller, I2C, SPI, the host bus,
// Synaptics RMI), as opposed to USB and Bluetooth. Header only: the input guard and Pulcro's
// pointing-device list both decide "built in" by it.
#pragma once

#include <linux/input.h>

namespace pulcro {

constexpr bool isInternalBus(unsigned busType) {
    switch (busType) {
    case BUS_I8042:
    case BUS_I2C:
    case BUS_SPI:
    case BUS_HOST:
    case BUS_RMI:
        return true;
    default:
        return false;
    }
}

} // namespace pulcro
