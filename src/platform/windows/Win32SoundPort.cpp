#include "Win32SoundPort.h"

#include <windows.h> // and with it mmsystem.h: PlaySound

namespace kelvane {

static_assert(snd::ASYNC == SND_ASYNC && snd::LOOP == SND_LOOP && snd::FILENAME == SND_FILENAME);

void Win32SoundPort::playSound(const std::optional<std::string>& name, std::uint32_t flags) {
    PlaySoundA(name ? name->c_str() : nullptr, nullptr, flags);
}

} // namespace kelvane
