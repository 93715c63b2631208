#pragma once
// The audio engine: one background-music channel and any number of effects.
//
// The engine resolves sound names through FileUtils and hands the work to a
// backend, which the host installs (the desktop window: its SDL_mixer
// backend); the engine itself links no sound system. Headless runs and tests
// keep the recording null backend, the default.
//
// Rules:
// - A sound file that cannot be found is logged once per name and plays
//   nothing: playEffect returns 0, the music channel stays silent (a music
//   that was playing is stopped, as any new music replaces the old). An empty
//   name is treated the same way.
// - Effect ids are never 0; stopEffect / pauseEffect / resumeEffect of 0 or of
//   an id that is unknown or already finished do nothing.
// - Volumes are clamped to 0..1 and kept by the engine, so the getters answer
//   what was set whatever the backend can do (default 1).
// - Game thread only.
#include <memory>
#include <string>
#include <unordered_set>

namespace stage {

// What a backend must do. Paths are full paths of existing files; ids come
// from the engine.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    // releaseData: also forget the decoded music.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    // False when the effect could not be started.
    virtual bool playEffect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void pauseEffect(unsigned id) = 0;
    virtual void resumeEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // Told when a request named a file that does not exist ("playEffect",
    // "playMusic", "preloadEffect", "preloadMusic"); nothing is played.
    virtual void onMissingFile(const char* operation, const std::string& name) {}
};

class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Drops the instance, its backend and its settings (tests, shutdown).
    static void destroyInstance();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    ~AudioEngine();

    // Replaces the backend (null: back to a fresh recording null backend).
    // The current volumes are handed to the new backend (backends start at 1).
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* getBackend() const { return backend_.get(); }

    // ---- background music
    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);

    // ---- effects
    void preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);
    // The new effect's id, or 0 when nothing plays.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void pauseEffect(unsigned id);
    void resumeEffect(unsigned id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    float getEffectsVolume() const { return effectsVolume_; }
    void setEffectsVolume(float volume);

    // Stops everything (music and effects).
    void end();

private:
    AudioEngine();
    // Full path of an existing file, or empty after logging (once per name).
    std::string resolve(const char* operation, const std::string& file);

    std::unique_ptr<AudioBackend> backend_;
    std::unordered_set<std::string> reportedMissing_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextId_ = 1;
};

}  // namespace stage
