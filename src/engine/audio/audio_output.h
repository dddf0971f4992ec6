// The sound device, and the streams that it mixes. Headless, or without a device, there are no streams.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

/// One clip on its way to the device, decoded a little ahead of what is heard.
class AudioStream {
 public:
  struct Settings {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
  };

  /// Null when nothing could be heard. Silent until it is first fed.
  static std::unique_ptr<AudioStream> Open(AudioClipPtr clip);

  AudioStream(AudioClipPtr clip, unsigned source);
  ~AudioStream();
  AudioStream(const AudioStream&) = delete;
  AudioStream& operator=(const AudioStream&) = delete;

  /// Once a frame: applies the settings and tops up the queue.
  void Feed(const Settings& settings);
  /// The device has played its last sample.
  bool drained() const { return ended_ && queued_ == 0; }

 private:
  void DropPlayedPieces();
  void QueuePiece(bool loop);

  AudioClipPtr clip_;
  std::unique_ptr<AudioClip::Reader> reader_;
  unsigned source_;
  int queued_ = 0;
  bool ended_ = false;
};

/// Stands in for the sound device, so that a test can hear the mix.
class AudioLoopback {
 public:
  static constexpr int kFrequency = 48000;

  /// Call it before anything plays.
  static void Open();
  /// The next `frames` of the mix, in mono.
  static std::vector<float> Hear(int frames);
};

}  // namespace engine
