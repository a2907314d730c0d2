#pragma once

#include "AlertSettings.h"
#include "AlertWindow.h"
#include "FakeFileDialog.h"
#include "FakeMessageBox.h"
#include "FakePowerPort.h"
#include "FakeSoundPort.h"
#include "FakeSpeechPort.h"
#include "PowerActions.h"
#include "Scheduler.h"
#include "Warnings.h"

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace kelvane::testing {

// The countdown with the real warnings over the given sound and speech ports (and fakes for
// the others), as the main window wires them.
template <typename Sound, typename Speech> struct BasicWarningsRig {
    BasicWarningsRig() {
        ActionWord.clear();
        cached_suspend_entry = nullptr;
        scheduler.setWarnings(&warnings);
        scheduler.resetFromMinuteAtCreation();
        scheduler.showTimeWithTwoDigits();
        scheduler.alignActionWithCheckedRadio();
    }
    ~BasicWarningsRig() { cached_suspend_entry = nullptr; }
    BasicWarningsRig(const BasicWarningsRig&) = delete;
    BasicWarningsRig& operator=(const BasicWarningsRig&) = delete;

    void ticks(int count) {
        for (int i = 0; i < count; ++i)
            scheduler.Timer1Timer();
    }

    // A one-minute countdown started from the main page and run to 00 : 00 : 20, the
    // display just before the lead-time tick of the default lead time; the sound calls
    // so far are forgotten.
    void runToLeadTime() {
        scheduler.hour().setValue(0);
        scheduler.minute().setValue(1);
        scheduler.start_countdown(StartFrom::Button);
        ticks(40);
        if constexpr (std::is_same_v<Sound, FakeSoundPort>)
            sound.calls.clear();
    }

    // The sound calls as `play "name" 0x...` or `stop 0x...`.
    std::vector<std::string> soundCalls() const {
        std::vector<std::string> out;
        for (const FakeSoundPort::Call& call : sound.calls) {
            char flags[16];
            std::snprintf(flags, sizeof flags, "0x%x", static_cast<unsigned>(call.flags));
            out.push_back(call.name ? "play \"" + *call.name + "\" " + flags
                                    : std::string("stop ") + flags);
        }
        return out;
    }

    FakePowerPort power;
    FakeMessageBox messages;
    Sound sound;
    Speech speech;
    FakeFileDialog files;
    AlertSettings alerts;
    PowerActions actions{power, messages};
    Scheduler scheduler{actions, sound, alerts};
    Warnings warnings{sound, speech, messages, files, alerts, scheduler};
};

using WarningsRig = BasicWarningsRig<FakeSoundPort, FakeSpeechPort>;

// An alert window that behaves as TForm3 does: showing a hidden window runs formshow.
class FakeAlertWindow final : public AlertWindow {
public:
    explicit FakeAlertWindow(Warnings& warnings)
        : m_warnings(warnings) {}

    std::uint8_t shown_by_countdown() const override { return flag; }
    void set_shown_by_countdown(std::uint8_t value) override { flag = value; }
    void showOrBringToFront() override {
        if (showing) {
            ++broughtToFront;
            return;
        }
        showing = true;
        ++shows;
        m_warnings.formshow();
    }
    bool isShowing() const override { return showing; }
    void setSecLine(const std::string& line) override { lines.push_back(line); }
    void closeWindow() override { showing = false; }

    std::uint8_t flag = 0;
    bool showing = false;
    int shows = 0;
    int broughtToFront = 0;
    std::vector<std::string> lines;

private:
    Warnings& m_warnings;
};

} // namespace kelvane::testing
