/*
 * Feeds hand-made WAV bytes to the decoder, and saves and reloads clips through the data folder.
 * Wav() builds a small valid file that the tests then cut short or patch at fixed offsets, and
 * Decode() returns the samples it holds. The second test follows a recording from samples to file
 * and back.
 */
#include "util/audio_utils.h"

#include "support/hosted_test.h"

using engine::AudioClip, engine::ReadFile;
using testing::ElementsAre;
using namespace std::string_literals;

namespace {

using AudioUtilsTest = HostedTest;

/// A mono file with a format chunk of 18 bytes.
std::string Wav(char bits, const std::string& data) {
  // The s suffix keeps the zero bytes inside the literals. The channel count lands at offset 22
  // and the chunk's size at offset 16, where the tests patch them. The data's size is written in
  // one byte, so data must stay within 255 bytes.
  return "RIFF....WAVEfmt \x12\0\0\0\1\0\1\0\x40\x1f\0\0......"s + bits + "\0..data"s +
         static_cast<char>(data.size()) + "\0\0\0"s + data;
}

std::vector<float> Decode(const std::string& wav) {
  return AudioUtils::ToAudioClip(wav, 0, "clip")->Samples();
}

TEST_F(AudioUtilsTest, ReadsEveryDepthAndRefusesMalformedFiles) {
  // Samples of 8 bits are unsigned around 128, so 0x80 is silence; the deeper ones are signed and
  // little-endian. The 32-bit case is read as an integer, -2^30 / 2^31 = -0.5; as a float the same
  // bytes would be -2.
  EXPECT_THAT(Decode(Wav(8, "\x80\xff\x01")), ElementsAre(0, 1, -1));
  EXPECT_THAT(Decode(Wav(16, "\xff\x7f\x01\x80")), ElementsAre(1, -1));
  EXPECT_THAT(Decode(Wav(24, "\0\0\x80\0\0\x40"s)), ElementsAre(-1, 0.5));
  EXPECT_THAT(Decode(Wav(32, "\0\0\0\xc0"s)), ElementsAre(-0.5));

  const std::string good = Wav(16, "abcd");
  // No shorter prefix may decode, the empty one included.
  for (size_t size = 0; size < good.size(); ++size)
    EXPECT_THROW(Decode(good.substr(0, size)), std::invalid_argument);
  EXPECT_THROW(Decode(Wav(12, "abcd")), std::invalid_argument);
  EXPECT_THROW(Decode(std::string(good).replace(22, 1, 1, '\0')), std::invalid_argument) << "no channels";
  EXPECT_THROW(Decode(std::string(good).replace(16, 4, 4, '\xff')), std::invalid_argument) << "a vast format";
}

TEST_F(AudioUtilsTest, AStereoClipKeepsItsLengthAndIsSavedOnce) {
  AudioUtils::FromAudioClip(*AudioClip::FromSamples("a", std::vector(2000, -1.0f), 2, 8000), "take");
  AudioUtils::FromAudioClip(*AudioClip::FromSamples("b", {0}, 1, 8000), "take");
  const auto file = dataFolder() / "recordings/take.wav";
  // 2000 samples of 2 bytes after a header of 44 make 4044. The second clip, with its single
  // sample, would have left 46, so the first recording was kept.
  EXPECT_EQ(ReadFile(file).value().size(), 4044u);
  EXPECT_EQ(AudioUtils::ToAudioClip(file)->frames(), 1000);
  // 1000 frames at 8000 a second last 0.125 s; counting both channels as frames would double it.
  EXPECT_EQ(AudioClip::FromFileBytes("by another reader", *ReadFile(file))->length(), 0.125);

  const TemporaryFolder outside;
  std::filesystem::copy(file, outside.path());
  EXPECT_EQ(AudioUtils::ToAudioClip(dataFolder() / ".." / outside.path().filename() / "take.wav"), nullptr);
  // A sample beyond 1 is refused before any file is left behind.
  EXPECT_THROW(AudioUtils::FromAudioClip(*AudioClip::FromSamples("c", {1.5}, 1, 8000), "loud"),
               std::invalid_argument);
  EXPECT_EQ(ReadFile(dataFolder() / "recordings/loud.wav"), std::nullopt);
}

}  // namespace
