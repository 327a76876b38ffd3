#pragma once

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace pulcro::testing {

// A clip shipped in resources/Sounds/.
inline std::string shippedSound(const std::string& name, const std::string& extension) {
    return std::string(PULCRO_RESOURCE_DIR) + "/Sounds/" + name + "." + extension;
}

// Polls until done() holds; false after the (generous) timeout.
template <typename Done>
bool waitUntil(Done done, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Picks the SDL audio driver for the mixers opened afterwards (a mixer reads it when it opens).
inline void useAudioDriver(const char* driver, const std::string& diskFile = {}) {
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    if (!diskFile.empty())
        ::setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
}

} // namespace pulcro::testing
