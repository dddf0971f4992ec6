/*
 * Converts between WAV files and audio clips. Reading takes the format fields from fixed places,
 * finds the data chunk behind them and scales each stored number to a float; writing builds nested
 * chunks of 16-bit PCM. Reads go through `Slice`, which throws when a field or the samples would
 * reach past the end. Malformed input is reported by `std::invalid_argument`, but a path outside
 * the app's folders gives null.
 */
#include "util/audio_utils.h"

#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/storage/files.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip, engine::AudioClipPtr, engine::Engine;

/// A little-endian number in a file.
struct Field {
  size_t offset, size;
};

// These places hold only if the format chunk comes first: "RIFF", a size, "WAVE" and "fmt " take 4
// bytes each, which puts its size at 16.
constexpr Field kFormatSize{16, 4}, kFormatCode{20, 2}, kChannels{22, 2}, kSampleRate{24, 4},
    kBitDepth{34, 2};
constexpr size_t kTagBytes = 4;
constexpr size_t kSizeBytes = 4;
constexpr int kPcm = 1;

[[noreturn]] void Unsupported(int bitDepth) {
  throw std::invalid_argument(fmt::format("{} bit depth is not supported.", bitDepth));
}

std::string_view Slice(std::string_view file, Field field) {
  if (field.offset + field.size > file.size())
    throw std::invalid_argument("the WAV file is shorter than its header claims");
  return file.substr(field.offset, field.size);
}

// Joins the bytes with the lowest first, whatever the machine's own order: 44 AC 00 00 gives
// 0xAC44, or 44100. The result has room for four bytes at most.
uint32_t Read(std::string_view file, Field field) {
  const std::string_view bytes = Slice(file, field);
  uint32_t value = 0;
  for (size_t i = 0; i < bytes.size(); ++i)
    value |= uint32_t{static_cast<uint8_t>(bytes[i])} << (i * CHAR_BIT);
  return value;
}

std::string LittleEndian(uint64_t value, size_t size) {
  std::string bytes;
  // Takes the low byte each time and pads with zeros. A negative number keeps its two's
  // complement: -2 in two bytes becomes FE FF.
  for (; bytes.size() < size; value >>= CHAR_BIT) bytes += static_cast<char>(value);
  return bytes;
}

// The size counts the body without tag and size field, so the outer chunk's body must be complete
// before it is wrapped.
std::string Chunk(std::string_view tag, const std::string& body) {
  return std::string(tag) + LittleEndian(body.size(), kSizeBytes) + body;
}

float ToSample(uint32_t stored, int bitDepth) {
  if (bitDepth == 8) return (static_cast<float>(stored) + INT8_MIN) / INT8_MAX;
  if (bitDepth == 16) return static_cast<float>(static_cast<int16_t>(stored)) / INT16_MAX;
  // The shift brings the sign bit to the top: in 24 bits, 0x400000 becomes 0x40000000, and 2^30
  // times 2^-31 is 0.5.
  return static_cast<float>(static_cast<int32_t>(stored << (32 - bitDepth))) * 0x1p-31f;
}

std::string EncodeWav(const AudioClip& clip) {
  const uint64_t frameBytes = clip.channels() * AudioUtils::BlockSize_16Bit;
  const std::string format = LittleEndian(kPcm, 2) + LittleEndian(clip.channels(), 2) +
                             LittleEndian(clip.frequency(), 4) +
                             LittleEndian(clip.frequency() * frameBytes, 4) + LittleEndian(frameBytes, 2) +
                             LittleEndian(AudioUtils::BitDepth(clip), 2);
  return Chunk("RIFF", "WAVE" + Chunk("fmt ", format) +
                           Chunk("data", AudioUtils::ConvertAudioClipDataToInt16ByteArray(clip.Samples())));
}

}  // namespace

AudioClipPtr AudioUtils::ToAudioClip(const fs::path& filePath) {
  if (!engine::IsInsideFolder(filePath, Engine::Current().dataFolder()) &&
      !engine::IsInsideFolder(filePath, Engine::Current().assetsFolder())) {
    engine::LogWarning("only files in the app's data folders can be read as clips, not " + filePath.string());
    return nullptr;
  }
  const std::optional<std::string> bytes = engine::ReadFile(filePath);
  if (!bytes) throw std::invalid_argument(filePath.string() + " cannot be read");
  return ToAudioClip(*bytes, 0, "wav");
}

AudioClipPtr AudioUtils::ToAudioClip(std::string_view fileBytes, int offsetSamples, std::string name) {
  FormatCode(static_cast<int>(Read(fileBytes, kFormatCode)));
  const auto bitDepth = static_cast<int>(Read(fileBytes, kBitDepth));
  // Lets 8, 16, 24 and 32 through. Zero must stop here, since the sample width is a divisor below.
  if (bitDepth == 0 || bitDepth > 32 || bitDepth % CHAR_BIT != 0) Unsupported(bitDepth);

  // A format of 16 bytes puts the data chunk at 36, its size at 40 and the samples at 44.
  const size_t dataChunk = kFormatCode.offset + Read(fileBytes, kFormatSize);
  if (!fileBytes.starts_with("RIFF") || Slice(fileBytes, {dataChunk, kTagBytes}) != "data") {
    throw std::invalid_argument("it is no WAV file whose samples follow their format");
  }
  const size_t dataSize = Read(fileBytes, {dataChunk + kTagBytes, kSizeBytes});
  const std::string_view data = Slice(fileBytes, {dataChunk + kTagBytes + kSizeBytes, dataSize});

  const size_t width = BytesPerSample(bitDepth);
  // Bytes that do not fill a sample are dropped: 7 bytes of 16-bit data give 3 samples.
  std::vector<float> samples(data.size() / width);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = ToSample(Read(data, {i * width, width}), bitDepth);
  return AudioClip::FromSamples(std::move(name), std::move(samples),
                                static_cast<int>(Read(fileBytes, kChannels)),
                                static_cast<int>(Read(fileBytes, kSampleRate)));
}

void AudioUtils::FromAudioClip(const AudioClip& audioClip, const std::string& fileName) {
  fs::path ignored;
  FromAudioClip(audioClip, ignored, true, fileName, "recordings");
}

void AudioUtils::FromAudioClip(const AudioClip& audioClip, fs::path& filepath, bool saveAsFile,
                               const std::string& fileName, const std::string& dirname) {
  const fs::path& folder = Engine::Current().dataFolder();
  filepath = fmt::format("{}/{}/{}.wav", folder.string(), dirname, fileName);
  // Checked on the joined path, since either name could contain "..".
  if (!engine::IsInsideFolder(filepath, folder))
    throw std::invalid_argument(filepath.string() + " leaves the data folder");
  // An existing file is kept, and `filepath` still names it, even if `saveAsFile` is false.
  if (fs::exists(filepath)) return;
  const std::string wav = EncodeWav(audioClip);
  if (saveAsFile) {
    engine::WriteFile(filepath, wav);
  } else {
    // An empty path tells the caller that nothing was written.
    filepath.clear();
  }
}

std::string AudioUtils::ConvertAudioClipDataToInt16ByteArray(std::span<const float> data) {
  std::string bytes;
  for (const float sample : data) {
    const float scaled = std::nearbyint(sample * INT16_MAX);
    // Written as a negation so that NaN, which fails every comparison, is refused too. With the
    // usual rounding, 0.5 scales to 16383.5 and is stored as 16384.
    if (!(scaled >= INT16_MIN && scaled <= INT16_MAX))
      throw std::invalid_argument("a sample lies outside -1 to 1");
    bytes += LittleEndian(static_cast<int16_t>(scaled), BlockSize_16Bit);
  }
  return bytes;
}

std::string AudioUtils::FormatCode(int code) {
  static constexpr std::pair<int, const char*> kNames[] = {
      {kPcm, "PCM"}, {2, "ADPCM"}, {3, "IEEE"}, {7, "μ-law"}, {65534, "WaveFormatExtensable"}};
  for (const auto& [known, name] : kNames) {
    if (code == known) return name;
  }
  engine::LogWarning(fmt::format("Unknown wav code format:{}", code));
  return "";
}

int AudioUtils::BytesPerSample(int bitDepth) { return bitDepth / CHAR_BIT; }

// Stricter than `BytesPerSample`: it refuses 24 bits, which `ToAudioClip` accepts.
int AudioUtils::BlockSize(int bitDepth) {
  if (bitDepth != 8 && bitDepth != 16 && bitDepth != 32) Unsupported(bitDepth);
  return BytesPerSample(bitDepth);
}

// The clip does not matter, because `EncodeWav` writes 16 bits for every one.
int AudioUtils::BitDepth(const AudioClip&) { return BlockSize_16Bit * CHAR_BIT; }
