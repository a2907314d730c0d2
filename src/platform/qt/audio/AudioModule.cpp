// The entry of the audio module kelvane-audio, which QtSoundPort loads for its first sound.

#include "SoundWorker.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT kelvane::SoundPlayer*
kelvane_create_sound_player(std::shared_ptr<kelvane::SoundState>* state) {
    return new kelvane::SoundWorker(*state);
}
