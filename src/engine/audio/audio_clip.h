// A sound: Ogg or WAV bytes, or plain samples. Samples run from -1 to 1, with the channels interleaved.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/byte_reader.h"

namespace engine {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

/// A short clip is decoded when it is first played, and kept. A long one stays in its file and is read and
/// decoded piece by piece as it plays. Main thread only.
class AudioClip {
 public:
  /// Hands out a clip's samples in order. It must not outlive the clip.
  class Reader {
   public:
    virtual ~Reader() = default;
    /// Fills the front of `samples`, which holds whole frames, and says how far; 0 at the end.
    virtual size_t Read(std::span<float> samples) = 0;
    virtual void Rewind() = 0;
  };

  /// Reads only the header. Null when the bytes are no sound file.
  static AudioClipPtr FromFile(std::string name, std::unique_ptr<ByteReader> file);
  static AudioClipPtr FromFileBytes(std::string name, std::string bytes);
  static AudioClipPtr FromSamples(std::string name, std::vector<float> samples, int channels, int frequency);

  AudioClip(std::string name, int64_t frames, int channels, int frequency);

  const std::string& name() const { return name_; }
  /// A frame is one sample of each channel.
  int64_t frames() const { return frames_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  /// In seconds.
  double length() const { return static_cast<double>(frames_) / frequency_; }

  /// All of it, decoded.
  std::vector<float> Samples() const;
  std::unique_ptr<Reader> OpenReader() const;

 private:
  std::string name_;
  int64_t frames_;
  int channels_;
  int frequency_;
  mutable std::unique_ptr<ByteReader> file_;  ///< None once `samples_` holds the sound.
  mutable std::vector<float> samples_;
};

}  // namespace engine
