#pragma once

#include "SoundPort.h"

namespace kelvane {

// SoundPort over PlaySoundW(name, no module, flags) of winmm, the name UTF-8 inside; no
// name passes NULL, which stops the sound that plays. The result is not looked at: a name
// that does not play plays nothing, as PlaySound decides.
class Win32SoundPort final : public SoundPort {
public:
    void playSound(const std::optional<std::string>& name, std::uint32_t flags) override;
};

} // namespace kelvane
