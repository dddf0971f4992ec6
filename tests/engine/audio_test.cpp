/*
 * Plays tones through audio sources and judges them by the samples a loopback hands back: peaks
 * tell how loud they are, rises through zero how fast they run. Tones are built as WAV bytes and
 * become clips from memory or through a reader that counts what is read. The fixture steps the
 * engine a frame at a time and takes that frame's samples after each step. Tests that listen open
 * the loopback first; the first test leaves it closed and asks only whether the source is playing.
 */
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include <gmock/gmock.h>

#include "engine/audio/audio_source.h"
#include "support/test_engine.h"

using engine::AudioClip, engine::AudioLoopback, engine::AudioSource;

namespace {

constexpr int kRate = AudioLoopback::kFrequency;

/// A WAV file with a tone of 440 Hz at a quarter of full scale.
std::string ToneFile(double seconds) {
  const auto frames = static_cast<uint32_t>(seconds * kRate);
  // Copies the value's first bytes as they lie in memory, which on a little-endian machine is the
  // order a WAV file keeps.
  const auto number = [](uint32_t value, size_t size) {
    return std::string(reinterpret_cast<char*>(&value), size);
  };
  // The 36 bytes are what stands between the first size field and the samples: 4 for WAVE, 24 for
  // the format chunk, 8 for the head of the data chunk.
  std::string wav = "RIFF" + number(36 + frames * 2, 4) + "WAVEfmt " + number(16, 4) + number(1, 2) +
                    number(1, 2) + number(kRate, 4) + number(kRate * 2, 4) + number(2, 2) + number(16, 2) +
                    "data" + number(frames * 2, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    // A negative sample wraps to 32 bits, and its low two bytes are the same number in 16 bits: -1
    // gives FF FF.
    wav += number(static_cast<int>(8192 * std::sin(2 * std::numbers::pi * 440 * i / kRate)), 2);
  }
  return wav;
}

AudioClipPtr Tone(double seconds) { return AudioClip::FromFileBytes("tone", ToneFile(seconds)); }

/// A file that counts the bytes read from it, and tells when it is let go.
class CountedFile final : public engine::ByteReader {
 public:
  struct Counts {
    size_t read = 0;
    bool closed = false;
  };
  CountedFile(std::string bytes, std::shared_ptr<Counts> counts)
      : bytes_(std::move(bytes)), counts_(std::move(counts)) {}
  ~CountedFile() override { counts_->closed = true; }

  size_t size() const override { return bytes_.size(); }
  bool Read(size_t offset, std::span<std::byte> into) override {
    // The offset is checked first, so that the subtraction cannot wrap below zero.
    if (offset > bytes_.size() || into.size() > bytes_.size() - offset) return false;
    std::copy_n(reinterpret_cast<const std::byte*>(bytes_.data()) + offset, into.size(), into.data());
    counts_->read += into.size();
    return true;
  }

 private:
  std::string bytes_;
  std::shared_ptr<Counts> counts_;  ///< The clip may outlive the test that reads them.
};

struct AudioTest : testing::Test, TestEngine {
  struct Heard {
    float peak = 0;
    int cycles = 0;
  };

  /// Lets a frame's worth of fading pass first.
  Heard hear(double seconds) {
    Heard heard;
    float last = 0;
    for (int frame = -2; frame < seconds * 60; ++frame) {
      step();
      for (const float sample : AudioLoopback::Hear(kRate / 60)) {
        // A cycle is counted where the wave rises through zero. The last sample is kept in the
        // skipped frames too, so a rise on the border is not missed.
        if (frame >= 0) heard = {std::max(heard.peak, sample), heard.cycles + (last < 0 && sample >= 0)};
        last = sample;
      }
    }
    return heard;
  }

  Ref<AudioSource> source = SceneObject::Create("source")->Add<AudioSource>();
};

TEST_F(AudioTest, PlaysByTheClockWithoutADevice) {
  source->clip = Tone(1);
  source->pitch = 2;
  source->Play();
  // At double pitch the tone lasts half a second: 0.4 before the pause and 0.05 after it leave it
  // playing, 0.1 more ends it.
  runFor(0.4);
  source->Pause();
  runFor(5);
  EXPECT_FALSE(source->isPlaying());
  source->Resume();
  runFor(0.05);
  EXPECT_TRUE(source->isPlaying());
  runFor(0.1);
  EXPECT_FALSE(source->isPlaying());

  source->loop = true;
  source->Play();
  runFor(5);
  EXPECT_TRUE(source->isPlaying());
  source->object().SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LongMusicLoopsWithoutAGapAndFollowsItsFields) {
  AudioLoopback::Open();
  source->clip = Tone(3);
  source->loop = true;
  source->Play();
  // Four seconds cross the clip's seam, and its 3 seconds hold 1320 whole cycles, so a loop
  // without a gap counts 1760.
  const Heard plain = hear(4);
  EXPECT_NEAR(plain.cycles, 4 * 440, 2);

  source->pitch = 2;
  source->volume = 0.5;
  const Heard changed = hear(1);
  EXPECT_NEAR(changed.cycles, 880, 2);
  EXPECT_NEAR(changed.peak, plain.peak / 2, 0.01);

  source->mute = true;
  EXPECT_LT(hear(0.2).peak, 0.001);
  source->mute = false;
  source->Pause();
  EXPECT_LT(hear(0.2).peak, 0.001);
  source->Resume();
  EXPECT_GT(hear(0.2).peak, 0.05);
}

/// Music of a few minutes would take most of a MiB in memory: it is read from its file as it plays. A short
/// clip is decoded once, and its file let go.
TEST_F(AudioTest, MusicIsReadFromItsFileAsItPlaysAndAShortClipLetsGoOfItsFile) {
  AudioLoopback::Open();
  const std::string music = ToneFile(6);
  const auto counts = std::make_shared<CountedFile::Counts>();
  source->clip = AudioClip::FromFile("music", std::make_unique<CountedFile>(music, counts));
  ASSERT_NE(source->clip, nullptr);
  EXPECT_LT(counts->read, music.size() / 10) << "to learn what it is";
  source->Play();
  EXPECT_NEAR(hear(1).cycles, 440, 2);
  // With the two skipped frames, 62 of the file's 360 have played: a little over a sixth.
  EXPECT_GT(counts->read, music.size() / 6);
  EXPECT_LT(counts->read, music.size() / 2);

  const auto click = std::make_shared<CountedFile::Counts>();
  source->PlayOneShot(AudioClip::FromFile("click", std::make_unique<CountedFile>(ToneFile(0.2), click)));
  hear(0.3);
  EXPECT_TRUE(click->closed);
}

TEST_F(AudioTest, OneShotsOverlapAndEnd) {
  AudioLoopback::Open();
  const AudioClipPtr click = Tone(0.2);
  source->loop = true;
  source->PlayOneShot(click);
  const float one = hear(0.3).peak;
  source->PlayOneShot(click);
  source->PlayOneShot(click);
  EXPECT_GT(one, 0.1);
  // Both start in the same frame, so their waves line up and their peaks add.
  EXPECT_NEAR(hear(0.3).peak, 2 * one, 0.01);
  EXPECT_LT(hear(0.1).peak, 0.001);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, BytesThatAreNoSoundGiveNoClip) {
  for (const char* bytes : {"", "RIFF....WAVEfmt ", "OggS and then nonsense"}) {
    EXPECT_EQ(AudioClip::FromFileBytes("bad", bytes), nullptr) << bytes;
  }
}

}  // namespace
