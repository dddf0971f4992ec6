// Between audio clips and WAV files: it reads PCM of 8, 16, 24 or 32 bits, and writes 16.
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

/// A malformed file, an unsupported depth or a sample out of range throws `std::invalid_argument`.
class AudioUtils {
 public:
  static constexpr int BlockSize_16Bit = 2;

  /// Null, with a warning, for a file outside the app's data and assets folders.
  static engine::AudioClipPtr ToAudioClip(const std::filesystem::path& filePath);
  /// `offsetSamples` has no effect.
  static engine::AudioClipPtr ToAudioClip(std::string_view fileBytes, int offsetSamples, std::string name);

  /// Saves it as recordings/<fileName>.wav in the data folder. A file that exists is left as it is.
  static void FromAudioClip(const engine::AudioClip& audioClip, const std::string& fileName);
  /// The same under `dirname`. `filepath` receives the file's path, or is emptied when there is no file.
  static void FromAudioClip(const engine::AudioClip& audioClip, std::filesystem::path& filepath,
                            bool saveAsFile, const std::string& fileName, const std::string& dirname);
  static std::string ConvertAudioClipDataToInt16ByteArray(std::span<const float> data);

  /// Empty, with a warning, for an unknown code.
  static std::string FormatCode(int code);
  static int BytesPerSample(int bitDepth);
  static int BlockSize(int bitDepth);
  /// The depth at which any clip is saved.
  static int BitDepth(const engine::AudioClip& audioClip);
};
