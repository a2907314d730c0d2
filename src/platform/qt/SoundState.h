#pragma once

#include <atomic>
#include <cstdint>

namespace kelvane {

// What the caller's thread sees of the audio thread. Shared, so that an audio thread stuck
// in a server that hangs can outlive the QtSoundPort that started it.
struct SoundState {
    std::atomic<bool> playing{false};     // a sound plays
    std::atomic<bool> busy{false};        // a call is being carried out
    std::atomic<int> pending{0};          // calls not yet carried out
    std::atomic<std::uint64_t> latest{0}; // number of the newest call
};

} // namespace kelvane
