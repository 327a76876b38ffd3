#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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

// Runs work with stderr sent to a file and returns what was written there.
template <typename Work> std::string capturedStderr(Work work) {
    char path[] = "/tmp/pulcro-stderr-XXXXXX";
    const int file = ::mkstemp(path);
    EXPECT_GE(file, 0);
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(file, 2);
    work();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::string text;
    char buffer[256];
    ::lseek(file, 0, SEEK_SET);
    for (ssize_t n; (n = ::read(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(file);
    ::unlink(path);
    return text;
}

} // namespace pulcro::testing
