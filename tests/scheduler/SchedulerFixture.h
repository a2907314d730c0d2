#pragma once

#include "SchedulerRig.h"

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
    void speakWarning(const ActionRow&) override {
        calls.push_back("speak");
        if (whileSpeaking)
            whileSpeaking();
    }
    bool speaking() const override { return isSpeaking; }
    bool alertWindowShowing() const override { return showing; }
    void setAlertLine(const std::string& line) override { lines.push_back(line); }
    void closeAlertWindow() override {
        calls.push_back("close alert");
        showing = false;
    }

    std::vector<std::string> calls;
    std::vector<std::string> lines;
    bool showing = false;
    bool isSpeaking = false;
    std::function<void()> whileSpeaking;
};

// What the window around the countdown was told, by field.
class RecordingView final : public SchedulerView {
public:
    void showCountdown(const std::string& text) override { countdown = text; }
    void showActionCaption(const std::string& text) override { actionCaption = text; }
    void showTimeGroupCaption(const std::string& text) override { timeGroupCaption = text; }
    void showTrayHint(const std::string& text) override { trayHint = text; }
    void showApplicationTitle(const std::string& text) override { applicationTitle = text; }
    void showWindowCaption(const std::string& text) override { windowCaption = text; }
    void showCheckedAction(PowerAction action) override { checkedAction = action; }
    void showMainPageIfSettingsShowing() override { calls.push_back("main page"); }
    void closeMainWindow() override { calls.push_back("close main"); }

    std::string countdown, actionCaption, timeGroupCaption, trayHint, applicationTitle,
        windowCaption;
    PowerAction checkedAction = PowerAction::ShutDown;
    std::vector<std::string> calls;
};

class SchedulerFixture : public ::testing::Test, public SchedulerRig {
protected:
    SchedulerFixture() {
        scheduler.setView(&view);
        scheduler.setWarnings(&warnings);
        runCreationSteps();
    }

    void setTime(int hours, int minutes) {
        scheduler.hoursEdit().setValue(hours);
        scheduler.minutesEdit().setValue(minutes);
    }

    std::string remaining() const { return formatCountdown(scheduler.state()); }

    RecordingWarnings warnings;
    RecordingView view;
};

} // namespace kelvane::testing
