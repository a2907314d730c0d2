#pragma once

#include "SoundState.h"

#include <QString>
#include <functional>
#include <memory>

namespace kelvane {

// What plays the sounds of QtSoundPort on its audio thread: made there, used there, destroyed
// there. The one the program uses is the audio module's SoundWorker (kelvane-audio).
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Stops what plays, then plays the WAV file `path` once or looped. An empty path only
    // stops. Never blocks on the audio server.
    virtual void play(const QString& path, bool loop) = 0;
};

// Makes the player, on the audio thread, at the adapter's first call; nullptr when there is
// none (the adapter then plays nothing).
using SoundPlayerFactory = std::function<std::unique_ptr<SoundPlayer>(std::shared_ptr<SoundState>)>;

} // namespace kelvane
