#pragma once

#include <QString>

#include <string>

namespace pulcro::testing {

class StandInWatcher;

// Empty when the private X server, the bus and the stand-in watcher are up.
const std::string& traySkipReason();
QString trayBusAddress();
StandInWatcher* trayWatcher();

} // namespace pulcro::testing
