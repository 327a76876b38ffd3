#pragma once

#include <chrono>
#include <cstdint>

// What Pulcro and its grab watchdog (a program of its own, so that a stopped or hung Pulcro
// cannot hold the input) say to each other over the socket on the watchdog's stdin and stdout.
// Every message is one byte, except the window id the watchdog announces first.
namespace pulcro::x11_watchdog {

// The watchdog gives the input back when no message has come for this long.
inline constexpr std::chrono::milliseconds kStallLimit{2000};
// How often Pulcro's main loop says it is alive: four beats within the stall limit, few enough
// that a lock at rest wakes the two processes only twice a second for them.
inline constexpr std::chrono::milliseconds kBeatInterval{500};

// Pulcro to the watchdog. Each of them also counts as a heartbeat.
inline constexpr char kBeat = 'b';
inline constexpr char kMap = 'm';   // map the grab window and answer kMapped
inline constexpr char kUnmap = 'u'; // unmap it: every grab on it ends

// The watchdog to Pulcro. First of all the grab window's id, 4 bytes in host order.
inline constexpr char kMapped = 'M';   // the server has processed the map: grabs may start
inline constexpr char kReleased = 'R'; // the heartbeats stopped: the window was unmapped

using WindowId = std::uint32_t;

} // namespace pulcro::x11_watchdog
