#pragma once

#include <SDL.h>

namespace pulcro {

// SDL2's audio functions, from the shared library loaded when sound is first needed instead of
// linked: a linked SDL2 brings two dozen libraries into every start (the sound servers' clients,
// their codecs, X11 and Wayland ones), whose symbol binding alone took ~14 ms before main() ran,
// and their memory stays mapped in a program that mostly plays nothing. Loaded once per process
// and kept: a driver's thread may outlive the device it served.
class SdlLibrary {
public:
    // The library, loaded on the first call (any thread); null when libSDL2 cannot be loaded, and
    // then Pulcro stays silent. Its log and ALSA's error messages are silenced, and SDL keeps its
    // hands off the process's signals.
    static const SdlLibrary* get();

    decltype(&::SDL_AudioInit) audioInit = nullptr;
    decltype(&::SDL_AudioQuit) audioQuit = nullptr;
    decltype(&::SDL_OpenAudioDevice) openAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) closeAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) pauseAudioDevice = nullptr;
    decltype(&::SDL_LockAudioDevice) lockAudioDevice = nullptr;
    decltype(&::SDL_UnlockAudioDevice) unlockAudioDevice = nullptr;
    decltype(&::SDL_GetCurrentAudioDriver) currentAudioDriver = nullptr;

private:
    SdlLibrary() = default;
    // Resolves every function from handle; false when one is missing.
    bool resolve(void* handle);
};

} // namespace pulcro
