#include "SdlLibrary.h"

#include <dlfcn.h>

namespace pulcro {

namespace {

// SDL2's run-time name, the one its packages install on every distribution.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

template <typename Function> bool lookUp(void* handle, const char* name, Function& out) {
    out = reinterpret_cast<Function>(dlsym(handle, name));
    return out != nullptr;
}

void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

// alsa-lib prints its own errors (no sound card, say) to stderr; its handler is set through the
// same shared library SDL uses, when it is there at all.
void silenceAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    using SetHandler = int (*)(decltype(&quietAlsa));
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&quietAlsa);
    // Kept loaded: the handler must outlive every later use by SDL.
}

} // namespace

bool SdlLibrary::resolve(void* handle) {
    return lookUp(handle, "SDL_AudioInit", audioInit) &&
           lookUp(handle, "SDL_AudioQuit", audioQuit) &&
           lookUp(handle, "SDL_OpenAudioDevice", openAudioDevice) &&
           lookUp(handle, "SDL_CloseAudioDevice", closeAudioDevice) &&
           lookUp(handle, "SDL_PauseAudioDevice", pauseAudioDevice) &&
           lookUp(handle, "SDL_LockAudioDevice", lockAudioDevice) &&
           lookUp(handle, "SDL_UnlockAudioDevice", unlockAudioDevice) &&
           lookUp(handle, "SDL_GetCurrentAudioDriver", currentAudioDriver);
}

const SdlLibrary* SdlLibrary::get() {
    // Made once; a library that failed to load is not tried again.
    static const SdlLibrary* const loaded = []() -> const SdlLibrary* {
        void* handle = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return nullptr;
        static SdlLibrary library;
        if (!library.resolve(handle)) {
            dlclose(handle);
            return nullptr;
        }
        decltype(&::SDL_LogSetOutputFunction) setLog = nullptr;
        decltype(&::SDL_SetHint) setHint = nullptr;
        if (lookUp(handle, "SDL_LogSetOutputFunction", setLog))
            setLog([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
        if (lookUp(handle, "SDL_SetHint", setHint)) {
            setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
            setHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Pulcro");
        }
        silenceAlsa();
        // Kept loaded for the process's life.
        return &library;
    }();
    return loaded;
}

} // namespace pulcro
