// Plays clips. What is playing goes by the clock, so the game behaves alike with and without a sound device.
#pragma once

#include <list>

#include "engine/audio/audio_output.h"
#include "engine/scene/component.h"

namespace engine {

/// Hiding or destroying it stops its sounds. Changed fields are heard by the end of the frame.
class AudioSource : public Component {
 public:
  /// What the next `Play` plays.
  AudioClipPtr clip;
  bool loop = false;
  float pitch = 1;
  float volume = 1;
  bool mute = false;
  bool playOnEnable = false;

  /// Plays `clip` from its start, in place of what an earlier `Play` began.
  void Play();
  /// Plays `sound` once, over whatever is playing.
  void PlayOneShot(AudioClipPtr sound);
  void Stop();
  void Pause();
  void Resume();
  /// One-shots count; what is paused does not.
  bool isPlaying() const;

 protected:
  void OnEnable() override;
  void LateUpdate() override;
  double NextWork() const override;
  void OnDisable() override { Stop(); }

 private:
  struct Voice {
    bool oneShot = false;
    bool paused = false;
    bool over = false;
    double length = 0;
    double position = 0;
    double lastAdvanced = 0;
    std::unique_ptr<AudioStream> stream;
  };

  void Begin(AudioClipPtr sound, bool oneShot);
  void Advance(Voice& voice) const;
  void SetPaused(bool paused);

  std::list<Voice> voices_;

  TEMPLATE_FIELDS(AudioSource, Component, clip, loop, pitch, volume, mute, playOnEnable)
};

}  // namespace engine
