/*
 * Builds clips from encoded bytes or plain samples and opens readers on them. `FromFile` opens a
 * decoder just long enough to learn the sound's shape, then the clip keeps the byte reader.
 * `OpenReader` later chooses by length: a long clip gets a decoder on that file, while a short one
 * is decoded once into `samples_`, gives up its file and is read from memory from then on. Both
 * kinds of reader borrow what the clip owns.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <array>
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

// Decodes through libsndfile's virtual I/O, whose callbacks get `this` back as a bare pointer, so
// a decoder must stay where it was built. The read position is its own, so several decoders can
// share one file.
class Decoder final : public AudioClip::Reader {
 public:
  explicit Decoder(ByteReader& file) : file_(file) {
    SF_VIRTUAL_IO io{.get_filelen = Length, .seek = Seek, .read = ReadBytes, .tell = Tell};
    sound_.reset(sf_open_virtual(&io, SFM_READ, &info_, this));
  }

  bool readable() const { return sound_ != nullptr; }
  const SF_INFO& info() const { return info_; }

  size_t Read(std::span<float> samples) override {
    // libsndfile counts single samples here, not frames. A negative result would turn into a huge
    // `size_t`.
    return std::max<sf_count_t>(0, sf_read_float(sound_.get(), samples.data(), std::ssize(samples)));
  }
  void Rewind() override { sf_seek(sound_.get(), 0, SEEK_SET); }

 private:
  static Decoder& Self(void* self) { return *static_cast<Decoder*>(self); }
  static sf_count_t Length(void* self) { return static_cast<sf_count_t>(Self(self).file_.size()); }
  static sf_count_t Tell(void* self) { return Self(self).offset_; }
  static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell(self) : Length(self);
    // Holds the position between 0 and the file's length: in a file of 100 bytes, 50 on from 90
    // moves by 10 and lands on 100.
    return Self(self).offset_ = base + std::clamp(offset, -base, Length(self) - base);
  }
  static sf_count_t ReadBytes(void* to, sf_count_t count, void* self) {
    const sf_count_t copied = std::clamp<sf_count_t>(count, 0, Length(self) - Tell(self));
    // A file that cannot be read reads as one that ends here.
    if (!Self(self).file_.Read(size_t(Tell(self)), {static_cast<std::byte*>(to), size_t(copied)})) return 0;
    Self(self).offset_ += copied;
    return copied;
  }

  ByteReader& file_;
  sf_count_t offset_ = 0;
  SF_INFO info_{};
  // Declared last, so it is closed first, while the members that the callbacks use still live.
  std::unique_ptr<SNDFILE, decltype(&sf_close)> sound_{nullptr, sf_close};
};

}  // namespace

AudioClip::AudioClip(std::string name, int64_t frames, int channels, int frequency)
    : name_(std::move(name)), frames_(frames), channels_(channels), frequency_(frequency) {}

AudioClipPtr AudioClip::FromFile(std::string name, std::unique_ptr<ByteReader> file) {
  std::array<std::byte, 4> magic{};
  if (!file || !file->Read(0, magic)) return nullptr;
  const std::string_view kind(reinterpret_cast<const char*>(magic.data()), magic.size());
  if (kind != "OggS" && kind != "RIFF") return nullptr;
  SF_INFO info;
  {
    const Decoder decoder(*file);
    info = decoder.info();
    // A file that was cut short has no known length.
    if (!decoder.readable() || info.frames == SF_COUNT_MAX) return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(std::move(name), info.frames, info.channels, info.samplerate);
  clip->file_ = std::move(file);
  return clip;
}

AudioClipPtr AudioClip::FromFileBytes(std::string name, std::string bytes) {
  return FromFile(std::move(name), ByteReader::FromBytes(std::move(bytes)));
}

AudioClipPtr AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                    int frequency) {
  if (channels <= 0 || frequency <= 0) throw std::invalid_argument("a clip needs channels and a frequency");
  auto clip =
      std::make_shared<AudioClip>(std::move(name), std::ssize(samples) / channels, channels, frequency);
  // Drops a last frame that is incomplete: 7 samples in stereo make 3 frames, so 6 samples stay.
  samples.resize(clip->frames_ * channels);
  clip->samples_ = std::move(samples);
  return clip;
}

std::vector<float> AudioClip::Samples() const {
  if (!file_) return samples_;
  Decoder decoder(*file_);
  std::vector<float> all, piece(kFramesPerRead * channels_);
  while (const size_t count = decoder.Read(piece)) all.insert(all.end(), piece.data(), piece.data() + count);
  return all;
}

std::unique_ptr<AudioClip::Reader> AudioClip::OpenReader() const {
  if (file_) {
    // In stereo the limit is 65536 frames. Such a clip never lets go of its file, so its decoders
    // keep a valid reference.
    if (frames_ > kMaxKeptSamples / channels_) return std::make_unique<Decoder>(*file_);
    samples_ = Samples();
    file_.reset();
  }
  return std::make_unique<SampleReader>(samples_);
}

}  // namespace engine
