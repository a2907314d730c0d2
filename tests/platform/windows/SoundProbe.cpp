// Plays a WAV file through Win32SoundPort the way the warnings do, for the end-to-end sound
// test, which records what reaches PulseAudio from outside Wine:
//   sound_probe once FILE MS   play once (SND_FILENAME | SND_ASYNC), wait MS, stop, exit
//   sound_probe loop FILE MS   play looped (SND_ASYNC | SND_LOOP), wait MS, stop, print
//                              "stopped" once the stop call has returned, wait 500 ms
// The waits are the point: the sound plays beside the program in real time. The line tells
// the recording side when the stop was made, on its own clock.
#include "Win32SoundPort.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: sound_probe once|loop FILE MS\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string file = argv[2];
    const DWORD wait = static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10));
    kelvane::Win32SoundPort sound;
    if (mode == "once") {
        sound.playSound(file, kelvane::snd::FILENAME | kelvane::snd::ASYNC);
        Sleep(wait);
        // Wine's playback thread must not be running when the process goes.
        sound.playSound(std::nullopt, kelvane::snd::ASYNC);
    } else if (mode == "loop") {
        sound.playSound(file, kelvane::snd::ASYNC | kelvane::snd::LOOP);
        Sleep(wait);
        sound.playSound(std::nullopt, kelvane::snd::ASYNC);
        std::fputs("stopped\n", stdout);
        std::fflush(stdout);
        Sleep(500);
    } else {
        return 2;
    }
    return 0;
}
