#pragma once

#include <memory>

namespace kelvane {

class AutostartPort;
class FileSystemPort;
class PowerPort;
class SoundPort;
class SpeechPort;

// The host's adapters of every port, made once at start-up by the backend CMake picked.
class Backend {
public:
    virtual ~Backend() = default;
    virtual PowerPort& power() = 0;
    virtual SoundPort& sound() = 0;
    virtual SpeechPort& speech() = 0;
    virtual AutostartPort& autostart() = 0;
    virtual FileSystemPort& files() = 0;
};

// The backend of this build's host.
std::unique_ptr<Backend> createBackend();

} // namespace kelvane
