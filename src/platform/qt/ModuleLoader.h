#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

namespace kelvane {

// The parts of the program that need large libraries (Qt Multimedia for the sounds, Qt Network
// for the time server's socket) are modules of their own, loaded the first time they are
// needed: a start then loads only what its windows need. A module NAME is the shared library
// NAME.so (NAME.dll), looked up beside the executable (a build tree, a copy) and then in the
// folder an installed program keeps its modules in. A module, once loaded, stays.
namespace ModuleLoader {

// A function a module offers, by its C name.
struct Entry {
    const char* module;
    const char* function;
};

// QtSoundPort's player: SoundPlayer* (std::shared_ptr<SoundState>*), a new SoundWorker.
inline constexpr Entry kSoundPlayer{"kelvane-audio", "kelvane_create_sound_player"};
// The System time page's socket: DatagramSocket* (), a new SntpSocket.
inline constexpr Entry kTimeServerSocket{"kelvane-network", "kelvane_create_sntp_socket"};

// The folders looked in, in order.
QStringList folders();

// The address of `entry`, from the first of `folders` (by default folders()) that has its
// module; nullptr, with the reason in `error`, when none has it or the module lacks the
// function. Any thread may ask.
QFunctionPointer resolve(const Entry& entry, QString* error = nullptr);
QFunctionPointer resolve(const Entry& entry, const QStringList& folders, QString* error);

} // namespace ModuleLoader

} // namespace kelvane
