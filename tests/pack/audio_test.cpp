/*
 * Feeds small scores and sound scripts through the audio code and checks the three things that can
 * come out: parsed notes, rendered samples and mistakes. The first test calls the parser directly,
 * while the others run the packing step on a scratch content folder and then look into its bundle
 * or its list of mistakes.
 */
#include <cmath>

#include <sndfile.hh>

#include "pack/packer_fixture.h"
#include "pack/score.h"

namespace pack {
namespace {

using PackedAudio = PackerFixture;
using testing::ElementsAre;

// The voice fills one bar of 4 steps, so it starts again at step 4 under the second chord. Its 1
// and 2 pick a tone of the chord in force: 60 and 64 over C4,E4 become 58 and 66 over Bb3,F#4,
// while the written A4 stays 69.
TEST_F(PackedAudio, AShortVoiceRepeatsOverTheChords) {
  Write("tune.score", "bar 4\nchords C4,E4 Bb3,F#4\nvoice\n1 - 2+A4:2");
  Mistakes mistakes;
  const auto score = ParseScore(ReadSourceLines(options.content / "tune.score"), {}, mistakes);
  ASSERT_TRUE(score);
  EXPECT_THAT(score->voices.at(0).notes, ElementsAre(Note{0, 1, 60}, Note{2, 2, 64}, Note{2, 2, 69},
                                                     Note{4, 1, 58}, Note{6, 2, 66}, Note{6, 2, 69}));
}

TEST_F(PackedAudio, MusicIsAsLongAsItsBarsAndRingsOnIntoItsStart) {
  Write("audio/Music/Loop.score", "tempo 120\nbar 4\npeak -6\nvoice program=11 ring=2\n-:3 C5");
  ASSERT_THAT(PackWith({PackAudio}).mistakes, testing::IsEmpty());
  Write("loop.ogg", EntriesOf(ClipBundle("Music", "Loop")).at("loop.ogg"));

  SndfileHandle clip(options.content / "loop.ogg");
  ASSERT_EQ(clip.frames(), clip.samplerate());
  std::vector<float> samples(clip.frames() * clip.channels());
  clip.read(samples.data(), std::ssize(samples));
  // A peak of -6 dB is 10^(-6/20), about 0.5 of full scale.
  EXPECT_NEAR(std::max(std::ranges::max(samples), -std::ranges::min(samples)), 0.5, 0.05);
  EXPECT_GT(std::ranges::max(std::span(samples).first(1000)), 0.05) << "the bar itself starts with a rest";
}

TEST_F(PackedAudio, MistakesNameTheirLines) {
  Write("audio/Music/a.score", "tempo fast\nbar 2\nvoice loud=1\nC4\nH4:2\nC4:2\nvoice\nC4:2 | C4:2");
  Write("audio/Sound/b.sox", "peak 3\nsynth 0.1 no-such-wave");
  EXPECT_THAT(
      PackWith({PackAudio}).mistakes,
      ElementsAre(Mistake("audio/Music/a.score:1", "fast"), Mistake("audio/Music/a.score:3", "program="),
                  Mistake("audio/Music/a.score:4", "1 steps, not 2"), Mistake("audio/Music/a.score:5", "H4"),
                  Mistake("audio/Music/a.score:7", "do not fill"),
                  Mistake("audio/Sound/b.sox:1", "line 2: sox"), Mistake("audio/Sound/b.sox:1", "peak")));
}

}  // namespace
}  // namespace pack
