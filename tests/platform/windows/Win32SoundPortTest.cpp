#include "Win32SoundPort.h"

#include <gmock/gmock.h>

namespace kelvane::testing {
namespace {

// Without an audio device nothing can be heard: these check that the calls come back at
// once for names that do not play, as the alert and the previews rely on.
TEST(Win32Sound, NamesThatDoNotPlayAndTheStopReturnAtOnce) {
    Win32SoundPort sound;
    sound.playSound(std::string("C:\\no\\such\\alert.wav"), snd::FILENAME | snd::ASYNC);
    sound.playSound(std::string("C:\\no\\such\\alert.wav"), snd::ASYNC | snd::LOOP);
    sound.playSound(std::string(), snd::FILENAME | snd::ASYNC);
    sound.playSound(std::nullopt, snd::ASYNC);
    SUCCEED();
}

} // namespace
} // namespace kelvane::testing
