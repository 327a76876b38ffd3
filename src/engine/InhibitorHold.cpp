/*
 * Swaps two inhibitor tokens in and out as a pair, a token of 0 standing for nothing held.
 */
#include "InhibitorHold.h"

namespace pulcro {

void InhibitorHold::take() {
    release();
    sleep_ = inhibitors_.take(
        Inhibition::delaySleepAndShutdown,
        tr("Pulcro termina la limpieza del teclado antes del reposo o el apagado.").toStdString());
    powerKeys_ = inhibitors_.take(
        Inhibition::blockPowerKeys,
        tr("Pulcro bloquea el teclado para limpiarlo: las teclas de encendido y reposo no actúan.")
            .toStdString());
}

void InhibitorHold::release() {
    inhibitors_.release(sleep_);
    inhibitors_.release(powerKeys_);
    // Forgetting both tokens makes the two holds queries answer false and keeps a second release
    // from handing back the same token.
    sleep_ = 0;
    powerKeys_ = 0;
}

} // namespace pulcro
