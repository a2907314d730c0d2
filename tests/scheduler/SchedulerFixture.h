#pragma once

#include "AlertSettings.h"
#include "FakeMessageBox.h"
#include "FakePowerPort.h"
#include "FakeSoundPort.h"
#include "PowerActions.h"
#include "Scheduler.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kelvane::testing {

// Records what the countdown asks of the warnings and of the window around it.
class RecordingWarnings final : public WarningHooks {
public:
    void showAlertWindow() override {
        calls.push_back("show");
        showing = true;
    }
    void playAlertSound() override { calls.push_back("play"); }
    void speakWarning() override {
        calls.push_back("speak");
        if (whileSpeaking)
            whileSpeaking();
    }
    bool alertWindowShowing() const override { return showing; }
    void setAlertLine(const std::string& line) override { lines.push_back(line); }
    void closeAlertWindow() override {
        calls.push_back("close alert");
        showing = false;
    }

    std::vector<std::string> calls;
    std::vector<std::string> lines;
    bool showing = false;
    std::function<void()> whileSpeaking;
};

class RecordingView final : public SchedulerView {
public:
    void outputChanged(SchedulerOutput output) override { outputs.push_back(output); }
    void showMainPageIfSettingsShowing() override { calls.push_back("main page"); }
    void closeMainWindow() override { calls.push_back("close main"); }

    std::vector<SchedulerOutput> outputs;
    std::vector<std::string> calls;
};

class SchedulerFixture : public ::testing::Test {
protected:
    SchedulerFixture() {
        ActionWord.clear();
        cached_suspend_entry = nullptr;
        scheduler.setView(&view);
        scheduler.setWarnings(&warnings);
        create();
    }
    ~SchedulerFixture() override { cached_suspend_entry = nullptr; }

    // The main window's creation, as far as the countdown takes part in it.
    void create() {
        scheduler.resetFromMinuteAtCreation();
        scheduler.showTimeWithTwoDigits();
        scheduler.alignActionWithCheckedRadio();
    }

    void setTime(int hours, int minutes) {
        scheduler.hour().setValue(hours);
        scheduler.minute().setValue(minutes);
    }

    void ticks(int count) {
        for (int i = 0; i < count; ++i)
            scheduler.Timer1Timer();
    }

    std::string remaining() const { return countdown_text(scheduler.state()); }

    FakePowerPort power;
    FakeMessageBox messages;
    FakeSoundPort sound;
    AlertSettings alerts;
    PowerActions actions{power, messages};
    Scheduler scheduler{actions, sound, alerts};
    RecordingWarnings warnings;
    RecordingView view;
};

} // namespace kelvane::testing
