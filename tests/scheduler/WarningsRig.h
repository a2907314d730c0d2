#pragma once

#include "AlertView.h"
#include "FakeFileDialog.h"
#include "FakeSpeechPort.h"
#include "SchedulerRig.h"
#include "Warnings.h"

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

namespace kelvane::testing {

// The countdown with the real warnings over the given sound and speech ports (and fakes for
// the others), as the program wires them.
template <typename Sound, typename Speech> struct BasicWarningsRig : BasicSchedulerRig<Sound> {
    BasicWarningsRig() {
        this->scheduler.setWarnings(&warnings);
        this->runCreationSteps();
    }

    // A one-minute countdown started from the main page and run to 00 : 00 : 20, the
    // display just before the lead-time tick of the default lead time; the sound calls
    // so far are forgotten.
    void runToLeadTime() {
        this->scheduler.hoursEdit().setValue(0);
        this->scheduler.minutesEdit().setValue(1);
        this->scheduler.startCountdown(StartFrom::Button);
        this->ticks(40);
        if constexpr (std::is_same_v<Sound, FakeSoundPort>)
            this->sound.calls.clear();
    }

    // The sound calls as `play "name" 0x...` or `stop 0x...`.
    std::vector<std::string> soundCalls() const {
        std::vector<std::string> out;
        for (const FakeSoundPort::Call& call : this->sound.calls) {
            char flags[16];
            std::snprintf(flags, sizeof flags, "0x%x", static_cast<unsigned>(call.flags));
            out.push_back(call.name ? "play \"" + *call.name + "\" " + flags
                                    : std::string("stop ") + flags);
        }
        return out;
    }

    Speech speech;
    FakeFileDialog files;
    Warnings warnings{this->sound, speech, this->messages, files, this->alerts};
};

using WarningsRig = BasicWarningsRig<FakeSoundPort, FakeSpeechPort>;

// An alert window that behaves as the real one does: showing a hidden window runs
// alertWindowShown, hiding it alertWindowHidden.
class FakeAlertWindow final : public AlertView {
public:
    explicit FakeAlertWindow(Warnings& warnings)
        : m_warnings(warnings) {}

    void showOrBringToFront() override {
        if (showing) {
            ++broughtToFront;
            return;
        }
        showing = true;
        ++shows;
        m_warnings.alertWindowShown();
    }
    void setWarningLine(const std::string& line) override { lines.push_back(line); }
    void closeWindow() override {
        if (!showing)
            return;
        showing = false;
        m_warnings.alertWindowHidden();
    }

    bool showing = false;
    int shows = 0;
    int broughtToFront = 0;
    std::vector<std::string> lines;

private:
    Warnings& m_warnings;
};

} // namespace kelvane::testing
