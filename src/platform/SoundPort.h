#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kelvane {

// Flags of PlaySound.
namespace snd {
constexpr std::uint32_t ASYNC = 0x0001;
constexpr std::uint32_t LOOP = 0x0008;
constexpr std::uint32_t FILENAME = 0x20000;
} // namespace snd

// Sound output, in the shape of PlaySound(name, no module, flags). Every call first
// stops a sound that plays. No name stops only. A name that is not a readable WAV file
// plays nothing and reports nothing. With snd::LOOP the sound repeats until the next
// call; otherwise it plays once, to its end. Returns at once (the sound plays beside).
class SoundPort {
public:
    virtual ~SoundPort() = default;
    virtual void playSound(const std::optional<std::string>& name, std::uint32_t flags) = 0;
};

} // namespace kelvane
