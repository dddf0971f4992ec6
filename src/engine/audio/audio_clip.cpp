#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <sndfile.h>

namespace engine {
namespace {

/// About a second and a half of stereo, which decodes well within a frame.
constexpr int64_t kMaxKeptSamples = 1 << 17;
constexpr size_t kFramesPerRead = 4096;

class SampleReader final : public AudioClip::Reader {
 public:
  explicit SampleReader(std::span<const float> all) : all_(all), rest_(all) {}

  size_t Read(std::span<float> samples) override {
    const size_t count = std::min(samples.size(), rest_.size());
    std::ranges::copy(rest_.first(count), samples.begin());
    rest_ = rest_.subspan(count);
    return count;
  }
  void Rewind() override { rest_ = all_; }

 private:
  std::span<const float> all_, rest_;
};

class Decoder final : public AudioClip::Reader {
 public:
  explicit Decoder(std::string_view bytes) : bytes_(bytes) {
    SF_VIRTUAL_IO io{.get_filelen = Length, .seek = Seek, .read = ReadBytes, .tell = Tell};
    file_.reset(sf_open_virtual(&io, SFM_READ, &info_, this));
  }

  bool readable() const { return file_ != nullptr; }
  const SF_INFO& info() const { return info_; }

  size_t Read(std::span<float> samples) override {
    return std::max<sf_count_t>(0, sf_read_float(file_.get(), samples.data(), std::ssize(samples)));
  }
  void Rewind() override { sf_seek(file_.get(), 0, SEEK_SET); }

 private:
  static Decoder& Self(void* self) { return *static_cast<Decoder*>(self); }
  static sf_count_t Length(void* self) { return std::ssize(Self(self).bytes_); }
  static sf_count_t Tell(void* self) { return Self(self).offset_; }
  static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell(self) : Length(self);
    return Self(self).offset_ = base + std::clamp(offset, -base, Length(self) - base);
  }
  static sf_count_t ReadBytes(void* to, sf_count_t count, void* self) {
    const auto copied =
        static_cast<sf_count_t>(Self(self).bytes_.copy(static_cast<char*>(to), count, Tell(self)));
    Self(self).offset_ += copied;
    return copied;
  }

  std::string_view bytes_;
  sf_count_t offset_ = 0;
  SF_INFO info_{};
  std::unique_ptr<SNDFILE, decltype(&sf_close)> file_{nullptr, sf_close};
};

}  // namespace

AudioClip::AudioClip(std::string name, int64_t frames, int channels, int frequency)
    : name_(std::move(name)), frames_(frames), channels_(channels), frequency_(frequency) {}

AudioClipPtr AudioClip::FromFileBytes(std::string name, std::string bytes) {
  if (!bytes.starts_with("OggS") && !bytes.starts_with("RIFF")) return nullptr;
  SF_INFO info;
  {
    const Decoder decoder(bytes);
    info = decoder.info();
    // A file that was cut short has no known length.
    if (!decoder.readable() || info.frames == SF_COUNT_MAX) return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(std::move(name), info.frames, info.channels, info.samplerate);
  clip->encoded_ = std::move(bytes);
  return clip;
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                    int frequency) {
  if (channels <= 0 || frequency <= 0) throw std::invalid_argument("a clip needs channels and a frequency");
  auto clip =
      std::make_shared<AudioClip>(std::move(name), std::ssize(samples) / channels, channels, frequency);
  samples.resize(clip->frames_ * channels);
  clip->samples_ = std::move(samples);
  return clip;
}

std::vector<float> AudioClip::Samples() const {
  if (encoded_.empty()) return samples_;
  Decoder decoder(encoded_);
  std::vector<float> all, piece(kFramesPerRead * channels_);
  while (const size_t count = decoder.Read(piece)) all.insert(all.end(), piece.data(), piece.data() + count);
  return all;
}

std::unique_ptr<AudioClip::Reader> AudioClip::OpenReader() const {
  if (!encoded_.empty()) {
    if (frames_ > kMaxKeptSamples / channels_) return std::make_unique<Decoder>(encoded_);
    samples_ = Samples();
    encoded_ = std::string();
  }
  return std::make_unique<SampleReader>(samples_);
}

}  // namespace engine
