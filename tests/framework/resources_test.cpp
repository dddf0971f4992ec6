/*
 * Checks how the bundle, language and audio managers find packaged or downloaded files and what
 * they do with missing or damaged ones. The managers are reached through static calls or Instance,
 * so a test first sets what they share, such as the language type, the app settings or the audio
 * hook, and then asks. Sounds are followed by running engine time forward, and a restart shows
 * which settings last.
 */
#include <nlohmann/json.hpp>
#include <sanitizer/allocator_interface.h>

#include "framework/audio_manager.h"
#include "framework/bundle_manager.h"
#include "framework/multilingual_manager.h"
#include "pack/zip_writer.h"
#include "support/hosted_test.h"
#include "text/common.h"
#include "util/app_hooks.h"

using testing::ElementsAre;

namespace {

using ResourcesTest = HostedTest;

TEST_F(ResourcesTest, ADownloadedBundleWinsEvenWhenDamagedUnlessTheVersionIsLocal) {
  const BundleManager& bundles = BundleManager::Instance();
  EXPECT_TRUE(bundles.GetCommonJson("LanguageConfig"));
  // A child name that climbs with ../ must find nothing.
  EXPECT_FALSE(bundles.GetCommonChildJson("LanguageConfig", "../config"));

  const auto downloaded =
      GlobalVariableUtils::AssetBundleFolderPath() / "commonresources/config/languageconfig";
  // The damaged file is not passed over for the packaged one: the lookup finds no text, gives back
  // the id, and logs exactly one error, which names the path.
  engine::WriteFile(downloaded, "no zip");
  EXPECT_EQ(MultilingualManager::GetTextDescribeFromId(text::kConfirm), text::kConfirm);
  EXPECT_THAT(takeErrors(), ElementsAre(testing::HasSubstr(downloaded.string())));

  AppSettings::Use({.isLocalVersion = true});
  // The damaged file is still on disk here, so finding the text after this reload shows that a
  // local version does not use it.
  MultilingualManager::LoadLanguageConfig();
  EXPECT_EQ(MultilingualManager::GetTextDescribeFromId(text::kConfirm), "确定");
  MultilingualManager::SetLanguageType(LanguageType::English);
  EXPECT_EQ(MultilingualManager::GetTextDescribeFromId(text::kConfirm), "Confirm");
}

TEST_F(ResourcesTest, TheLanguageTableHoldsLittleBesideItsTexts) {
  size_t texts = 0;
  for (const Json& row : BundleManager::Instance().GetCommonJsonData("LanguageConfig")) {
    for (const char* field : {"Index", "ChineseSimplified", "English"})
      texts += JsonExtension::TryGetString(row, field).size();
  }
  // The suite runs under a sanitizer, whose allocator counts what is held.
  const size_t before = __sanitizer_get_current_allocated_bytes();
  // The table's memory is measured across this lookup. Nothing may look up a text before the first
  // count, or the table would already be held and the limit would prove nothing.
  EXPECT_EQ(MultilingualManager::GetTextDescribeFromId(text::kConfirm), "确定");
  // A third of the texts, since they are read where they lie in the bundle's file; a copy of them with the
  // rows held 1.2 times as much, and a map of strings 2.4 times.
  EXPECT_LT(double(__sanitizer_get_current_allocated_bytes() - before), 0.5 * double(texts));
  EXPECT_TRUE(MultilingualManager::IsContainsLauguageId(text::kConfirm));
  MultilingualManager::SetLanguageType(LanguageType::English);
  EXPECT_EQ(MultilingualManager::GetTextDescribeFromId(text::kConfirm), "Confirm");
  for (const std::string missing : {"", "no such id", "0"}) {
    // A miss gives back the id in place of a text, so IsContainsLauguageId is what tells it from a
    // text that equals its id.
    EXPECT_EQ(MultilingualManager::GetTextDescribeFromId(missing), missing);
    EXPECT_FALSE(MultilingualManager::IsContainsLauguageId(missing));
  }
}

TEST_F(ResourcesTest, TextsThatTheTableHoldsOtherwiseThanTheyReadAreReadAsTheyAre) {
  // As a table written by hand might be: escaped, its names in another order, a number for an id, a row
  // without English, and an id twice, of which the first stands.
  const std::string table = R"([{"English":"Two\nlines","Index":"11111111111","ChineseSimplified":"两行"},
    {"Index":"22222222222","ChineseSimplified":"\"引号\"","English":"caf\u00e9 \/"},
    {"Index":33333333333,"ChineseSimplified":"数字"},
    {"Index":"11111111111","ChineseSimplified":"重复","English":"again"},
    {"ChineseSimplified":"没有"}])";
  engine::WriteFile(GlobalVariableUtils::AssetBundleFolderPath() / "commonresources/config/languageconfig",
                    pack::MakeZip({{"languageconfig.json", table}}));
  MultilingualManager::LoadLanguageConfig();
  const std::vector<std::array<std::string, 3>> rows{{"11111111111", "两行", "Two\nlines"},
                                                     {"22222222222", "\"引号\"", "café /"},
                                                     {"33333333333", "数字", "数字"}};
  for (const auto& [id, chinese, english] : rows) {
    MultilingualManager::SetLanguageType(LanguageType::ChineseSimplified);
    EXPECT_EQ(MultilingualManager::GetTextDescribeFromId(id), chinese);
    MultilingualManager::SetLanguageType(LanguageType::English);
    EXPECT_EQ(MultilingualManager::GetTextDescribeFromId(id), english);
  }
  // The last row has no Index, and its text must not serve as an id instead.
  EXPECT_FALSE(MultilingualManager::IsContainsLauguageId("没有"));
}

TEST_F(ResourcesTest, AnimationFramesAreSortedByNumber) {
  std::vector<SpritePtr> all;
  for (const char* name : {"run_10", "run_2", "run_fast_1", "plain", "run_1"})
    all.push_back(engine::Sprite::FromPicture(engine::Picture({1, 1}), name));
  // "Run" matches whatever its case, and only a number may follow the name, so run_fast_1 and
  // plain drop out. The order is 1, 2, 10, where sorting as text would put run_10 before run_2.
  EXPECT_THAT(BundleManager::Instance().GetAnimationSprites("Run", all), ElementsAre(all[4], all[1], all[0]));
}

TEST_F(ResourcesTest, ClicksAndEffectsHeedThePlayersSwitchAndTemporarySoundsDoNot) {
  AudioManager& audio = AudioManager::Instance();
  AppHooks::Current().isAudioOn = [] { return false; };
  audio.PlaySound("BtnClick");
  EXPECT_FALSE(audio.IsPlayingSound());
  // While the switch is off PlayEffect returns an empty source, so a caller has to test it before
  // use.
  EXPECT_FALSE(audio.PlayEffect("GoldClick"));
  EXPECT_TRUE(audio.PlayTempSound("BtnClick", "SomePage")->isPlaying());

  AppHooks::Current().isAudioOn = [] { return true; };
  audio.PlaySound("missing");
  EXPECT_FALSE(audio.IsPlayingSound());
  audio.PlaySound("BtnClick");
  EXPECT_TRUE(audio.IsPlayingSound());
  EXPECT_TRUE(audio.PlayEffect("GoldClick")->isPlaying());
}

TEST_F(ResourcesTest, ATemporarySoundHasOneSourceAndItsOwnTimeLimit) {
  AudioManager& audio = AudioManager::Instance();
  const auto source = audio.PlayTempSound("GoldClick", "", true, 1, 2);
  runFor(1.5);
  // The same call again reuses the source and starts its two seconds anew, at 1.5. So it still
  // plays at 3.4 and has stopped by 3.6; counted from the first call it would have ended at 2.
  EXPECT_EQ(audio.PlayTempSound("GoldClick", "", true, 1, 2), source);
  runFor(1.9);
  EXPECT_TRUE(source->isPlaying());
  runFor(0.2);
  EXPECT_FALSE(source->isPlaying());
  audio.SetSoundMute(true);
  EXPECT_TRUE(source->mute);
  audio.ClearAllTempAudio();
  // The handle does not keep the source alive: it turns empty once the source is cleared.
  EXPECT_FALSE(source);
}

TEST_F(ResourcesTest, PackagedMusicDecodesToItsLengthAndRewinds) {
  const AudioClipPtr clip = BundleManager::Instance().GetAudioClip("bgm3", "Music");
  const auto reader = clip->OpenReader();
  std::vector<float> first(4096), piece(4096);
  int64_t total = reader->Read(first);
  while (const size_t count = reader->Read(piece)) total += count;
  // Read counts single samples, not frames, so a stereo clip yields twice its number of frames.
  EXPECT_EQ(total, clip->frames() * clip->channels());
  reader->Rewind();
  reader->Read(piece);
  // Rewind must also drop what the decoder still held at the end, or these first samples would
  // differ.
  EXPECT_EQ(piece, first);
}

TEST_F(ResourcesTest, MusicLoopsAndIsMutedUntilFirstUnmuted) {
  AudioManager& audio = AudioManager::Instance();
  audio.PlayMusicList({"missing"});
  EXPECT_FALSE(audio.IsPlayingMusic());
  const AudioClipPtr clip = audio.PlayMusic("bgm3");
  ASSERT_TRUE(clip);
  // One second past the end of the clip, only music that loops is still playing.
  runFor(clip->length() + 1);
  EXPECT_TRUE(audio.IsPlayingMusic());

  EXPECT_TRUE(audio.GetMusicMute());
  audio.SetMusicMute(false);
  restartEngine();
  // The source is looked up afresh because the restart made a new one, which must start with the
  // saved setting.
  EXPECT_FALSE(AudioManager::Instance().object().Find("BackgroundMusic")->Get<engine::AudioSource>()->mute);
}

}  // namespace
