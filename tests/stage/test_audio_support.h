#pragma once
// A fresh audio engine per test, with its log lines captured, and the test
// tone. The engine starts on the recording null backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/audio/AudioEngine.h"
#include "stage/audio/NullAudioBackend.h"
#include "stage/base/Log.h"

inline std::string tone() { return std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures/anim/tone.ogg"; }

// The engine's log lines ("audio" tag) since the test began.
inline std::vector<std::string> gAudioLog;

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::AudioEngine::destroyInstance();
        audio = stage::AudioEngine::getInstance();
        recorder = stage::nullAudioBackend();
        gAudioLog.clear();
        stage::setLogSink([](stage::LogLevel, const char* tag, const std::string& line) {
            if (std::string(tag) == "audio") gAudioLog.push_back(line);
        });
    }
    void TearDown() override {
        stage::setLogSink(nullptr);
        stage::AudioEngine::destroyInstance();
    }
    stage::AudioEngine* audio = nullptr;
    stage::NullAudioBackend* recorder = nullptr;
};
