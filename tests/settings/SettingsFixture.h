#pragma once

#include "FakeAutostartPort.h"
#include "GeneralSettings.h"
#include "LabelEffectSink.h"
#include "SchedulerRig.h"
#include "SettingsFile.h"
#include "SkinLoader.h"
#include "Trigger.h"
#include "WindowGeometry.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace kelvane::testing {

class RecordingWindow final : public WindowGeometry {
public:
    WindowRect normalRect() const override { return rect; }
    void setBounds(const WindowRect& bounds) override {
        rect = bounds;
        placed.push_back(bounds);
    }

    bool knowsPlace() const override { return placeKnown; }

    WindowRect rect{100, 50, 480, 360};
    std::vector<WindowRect> placed;
    bool placeKnown = true;
};

class RecordingSkins final : public SkinLoader {
public:
    enum class Outcome { Loads, Fails, Throws };

    bool loadCompressedSkin(const std::string& path) override {
        loads.push_back(path);
        if (outcome == Outcome::Throws)
            throw std::runtime_error("Cannot open file " + path);
        return outcome == Outcome::Loads;
    }

    std::vector<std::string> loads;
    Outcome outcome = Outcome::Loads;
};

// The three labels as one: what they show and the order the steps came in.
class RecordingLabels final : public LabelEffectSink {
public:
    void setEffect(EffectType effect) override {
        shown.effectType = effect;
        steps.push_back("effect");
    }
    void setFontColor(ColorValue color) override {
        shown.color = color;
        steps.push_back("color");
    }
    void setNearColor(ColorValue color) override {
        shown.nearColor = color;
        steps.push_back("near");
    }
    void setFarColor(ColorValue color) override {
        shown.farColor = color;
        steps.push_back("far");
    }
    void setDepth(int depth) override {
        shown.depth = depth;
        steps.push_back("depth");
    }

    // The design values of `act` and `time` before any load.
    LabelEffect shown{EffectType::Shadow, 0xFF000008u, 0, 0, 2};
    std::vector<std::string> steps;
};

// The main window's settings-bearing parts around a SettingsFile, with `files` as the
// disk. The window starts in its design state, as at a first start.
class SettingsParts : public SchedulerRig {
public:
    // `withTrigger`: the file keeps `trigger` too, in its own section.
    SettingsParts(FileSystemPort& files, const std::string& directory, bool withTrigger = false)
        : settings({files, messages, autostart, scheduler, alerts, general, window, skins, labels,
                    withTrigger ? &trigger : nullptr},
                   directory, directory + "/kelvane") {
        general.setMinimizeToTrayHook([this](bool set) { minimizeToTray.push_back(set); });
        scheduler.resetFromMinuteAtCreation();
    }

    std::vector<std::string> messageTexts() const {
        std::vector<std::string> texts;
        for (const auto& shown : messages.shown) {
            EXPECT_TRUE(shown.skinned) << shown.text;
            texts.push_back(shown.text);
        }
        return texts;
    }

    FakeAutostartPort autostart;
    GeneralSettings general;
    RecordingWindow window;
    RecordingSkins skins;
    RecordingLabels labels;
    std::vector<bool> minimizeToTray;
    Trigger trigger;
    SettingsFile settings;
};

} // namespace kelvane::testing
