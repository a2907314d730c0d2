#include "Win32SoundPort.h"

#include "Win32Wide.h"

#include <windows.h> // and with it mmsystem.h: PlaySound

namespace kelvane {

static_assert(snd::ASYNC == SND_ASYNC && snd::LOOP == SND_LOOP && snd::FILENAME == SND_FILENAME);

void Win32SoundPort::playSound(const std::optional<std::string>& name, std::uint32_t flags) {
    if (!name) {
        PlaySoundW(nullptr, nullptr, flags);
        return;
    }
    PlaySoundW(toWide(*name).c_str(), nullptr, flags);
}

} // namespace kelvane
