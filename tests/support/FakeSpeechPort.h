#pragma once

#include "SpeechPort.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvane::testing {

// Counts voices created and released and records the sentences.
class FakeSpeechPort final : public SpeechPort {
public:
    class FakeVoice final : public Voice {
    public:
        explicit FakeVoice(FakeSpeechPort& port)
            : m_port(port) {
            ++m_port.alive;
        }
        ~FakeVoice() override { --m_port.alive; }
        bool speak(const std::string& sentence) override {
            m_port.spoken.push_back(sentence);
            if (m_port.whileSpeaking)
                m_port.whileSpeaking();
            return m_port.speakSucceeds;
        }

    private:
        FakeSpeechPort& m_port;
    };

    std::unique_ptr<Voice> createVoice() override {
        ++created;
        if (!serviceAvailable)
            return nullptr;
        return std::make_unique<FakeVoice>(*this);
    }

    std::string failureMessage() const override { return failureText; }

    bool serviceAvailable = true;
    std::string failureText = "The fake could not speak: told to fail";
    bool speakSucceeds = true;
    std::function<void()> whileSpeaking;
    int created = 0;
    int alive = 0;
    std::vector<std::string> spoken;
};

} // namespace kelvane::testing
