/*
 * Checks the general helpers against fixed answers: versions, time stamps, number words, tolerant
 * JSON reading, digests and ciphers, picture sampling and folder copies. Most tests run on a
 * hosted engine with a data folder of its own; the one that measures memory runs without it, so
 * that no other work disturbs the count. Several depend on state set just before the call, such as
 * a saved version, the text served by the host, or the settings in use.
 */
#include <nlohmann/json.hpp>
#include <openssl/crypto.h>
#include <sanitizer/allocator_interface.h>

#include "engine/storage/settings_store.h"
#include "support/hosted_test.h"
#include "util/format.h"

using engine::Picture, engine::Pixel, engine::ReadFile, engine::WriteFile;
using namespace std::chrono_literals;

namespace {

using MiscUtilsTest = HostedTest;

TEST_F(MiscUtilsTest, VersionsCompareByNumberAndAMalformedSavedOneIsIgnored) {
  // As text, 1.10.0 would sort before 1.9.9. A fourth part is ignored, but fewer than three parts
  // are refused.
  EXPECT_EQ(MiscUtils::CheckVersion("1.10.0", "1.9.9"), 1);
  EXPECT_EQ(MiscUtils::CheckVersion("1.0.0.5", "1.0.0"), 0);
  EXPECT_THROW(MiscUtils::CheckVersion("1.0", "1.0.0"), std::invalid_argument);
  // Besides malformed texts, this covers a version older than the engine's and a number too large
  // for 32 bits; all fall back to the engine's version.
  for (const char* saved : {"", "0.9.9", "99.x.0", "99.0", "99999999999.0.0"}) {
    engine::SettingsStore::SetString(ConstantUtils::VersionKey, saved);
    EXPECT_EQ(MiscUtils::GetVersionName(), engine::Engine::Version()) << saved;
  }
  engine::SettingsStore::SetString(ConstantUtils::VersionKey, "99.2.15");
  // The last part is set to zero.
  EXPECT_EQ(MiscUtils::GetBigVersionName(), "99.2.0");
}

TEST_F(MiscUtilsTest, TheChannelFallsBackToTest) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"name": " Shop "})", "Shop"}, {R"({"name": ""})", "Test"}, {"[", "Test"}};
  for (const auto& [file, channel] : cases) {
    // Each case starts from a restarted engine, and the host must serve the text before the
    // channel is asked for.
    restartEngine();
    DesktopHost::Install().ServeValue(ConstantUtils::TUMOPackageName() + ".Tool", "GetTextFile", file);
    EXPECT_EQ(MiscUtils::GetChannel(), channel);
  }
}

TEST_F(MiscUtilsTest, StampsRoundHalvesToEven) {
  // Eight hours past the epoch of DateTime is stamp 0, as local time is taken to be UTC+8.
  // Rounding halves up would make the first result 1.
  EXPECT_EQ(MiscUtils::GetTimeStampByDateTime(DateTime(8h + 500ms)), 0);
  EXPECT_EQ(MiscUtils::GetTimeStampByDateTime(DateTime(8h + 1500ms)), 2);
}

TEST_F(MiscUtilsTest, Texts) {
  // The type picks the overload: an int64_t is shortened to units of ten thousand with two
  // decimals (123456 gives 12.35), while an int is spelled out in words. Eight Latin letters fit a
  // length of 8 but five Chinese characters do not, as these weigh more. In Format, inserted text
  // is not searched for placeholders again, and those without a matching argument stay as they
  // are.
  const std::pair<std::string, const char*> cases[] = {
      {MiscUtils::NumToString(int64_t{123456}), "12.35万"},
      {MiscUtils::NumToString(int64_t{-5000}), "-5000"},
      {MiscUtils::NumToString(15), "十五"},
      {MiscUtils::NumToString(20105), "二万零一百零五"},
      {MiscUtils::ReduceStringToLength("一二三四五", 8), "一二三..."},
      {MiscUtils::ReduceStringToLength("abcdefgh", 8), "abcdefgh"},
      {MiscUtils::ReduceStringToLength("abc", 1), "..."},
      {Format("{1}还需{0}次", 3, "{0}"), "{0}还需3次"},
      {Format("{2} {x} {{0}} {", 1), "{2} {x} {1} {"}};
  for (const auto& [made, wanted] : cases) EXPECT_EQ(made, wanted);
}

TEST_F(MiscUtilsTest, JsonReadsTolerantly) {
  const Json row = JsonExtension::Parse(
      R"({"text": " +42 ", "half": 3.5, "big": 4294967296, "yes": true, "none": null, "nan": "nan"})");
  // Text holding a whole number is accepted, with spaces and a plus sign. The keys after it yield
  // the default instead of a rounded, wrapped or converted value; big is 2^32, one bit too wide.
  EXPECT_EQ(JsonExtension::TryGetInt(row, "text", -1), 42);
  for (const char* key : {"half", "big", "yes", "none", "absent"})
    EXPECT_EQ(JsonExtension::TryGetInt(row, key, -1), -1) << key;
  EXPECT_EQ(JsonExtension::TryGetFloat(row, "nan", -1), -1);
  EXPECT_EQ(JsonExtension::TryGetString(row, "yes"), "True");
  EXPECT_EQ(JsonExtension::TryGetString(row, "none", "default"), "default");
  // A row that is not an object gives the default too.
  EXPECT_EQ(JsonExtension::TryGetString(Json::array({1}), "0", "default"), "default");
  // The third argument is no default: an absent key reads as false though true is passed.
  EXPECT_FALSE(JsonExtension::TryGetBoolBy_1_0(row, "absent", true));
  EXPECT_THAT(errorLog(), testing::HasSubstr("数据异常：\n"));
  // Such deep nesting must come back as null rather than exhaust the stack.
  EXPECT_TRUE(JsonExtension::Parse(std::string(100000, '[') + std::string(100000, ']')).is_null());

  const Json table = JsonExtension::Parse(R"([{"k": 1}, {"k": 2, "n": "a"}, {"k": "2"}])");
  // The number 2 and the text "2" both match. The last argument chooses between the first match
  // alone and an array of them all.
  EXPECT_EQ(MiscUtils::MathJsonByIndex(table, "2", "k", false), table[1]);
  EXPECT_EQ(MiscUtils::MathJsonByIndex(table, "2", "k", true).size(), 2u);
  EXPECT_EQ(MiscUtils::GetJsonDataByDictionary(std::map<int, int>{{1, 2}}).dump(), R"({"1":"2"})");
}

TEST_F(MiscUtilsTest, DigestsAndCiphersMatchKnownValues) {
  WriteFile(dataFolder() / "million", std::string(1'000'000, 'a'));
  EXPECT_EQ(MiscUtils::GetMD5HashFromFile(dataFolder() / "million"), "7707d6ae4e027c70eea2a935c2296f21");
  EXPECT_EQ(MiscUtils::GetMD5HashFromFile(dataFolder() / "missing"), std::nullopt);
  EXPECT_EQ(MiscUtils::GetSha1Hash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(MiscUtils::AesEncrypt("abc", "0123456789abcdef"), "HSWCHD4xHuotTdhjOiXBtQ==");
  // A key of 16 bytes is accepted above, one of 10 is refused rather than padded.
  EXPECT_THROW(MiscUtils::AesEncrypt("abc", "0123456789"), std::invalid_argument);

  // This has to come before AppSettings::Use below, which supplies a key.
  EXPECT_THROW(MiscUtils::RSAEncrypt("no key is set"), std::invalid_argument);
  // With an exponent of 1 the cipher text is the padded text itself.
  AppSettings::Use(
      {.rsaPublicKey = Format("<RSAKeyValue><Modulus>{0}</Modulus><Exponent>AQ==</Exponent></RSAKeyValue>",
                              MiscUtils::EncodeBase64(std::string(64, '\xfd')))});
  // The padded block starts with a zero byte, so it is smaller than the modulus and passes through
  // unchanged: 0, 2, filler, 0, then the message.
  const std::string sealed = MiscUtils::DecodeBase64ToBytes(MiscUtils::RSAEncrypt("abc"));
  EXPECT_TRUE(sealed.size() == 64 && sealed.starts_with({"\0\2", 2}) && sealed.ends_with({"\0abc", 4}));
  // The padding takes at least 11 of the 64 bytes, which leaves room for 53.
  EXPECT_THROW(MiscUtils::RSAEncrypt(std::string(54, 'a')), std::invalid_argument);
}

// Each test runs in a process of its own, so the cryptography library has fetched nothing before this one.
TEST(MiscUtils, DigestsAndCiphersKeepNothingOnceDone) {
  // What the library sets up once a run, whoever asks first: its settings, its texts of errors.
  OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
  // The suite runs under a sanitizer, whose allocator counts what is held.
  const size_t before = __sanitizer_get_current_allocated_bytes();
  // These must stay the first digests and ciphers of the process: what they fetch and keep shows
  // in the difference, while anything fetched before the first count would be hidden.
  EXPECT_EQ(MiscUtils::GetMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(MiscUtils::GetSha1Hash("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(MiscUtils::AesEncrypt("abc", "0123456789abcdef"), "HSWCHD4xHuotTdhjOiXBtQ==");
  // Fetched through the library's default context, the algorithms' tables stayed for the run.
  EXPECT_LT(__sanitizer_get_current_allocated_bytes() - before, 16u << 10);
}

TEST_F(MiscUtilsTest, PicturesAreSampledFromTheLowerLeft) {
  constexpr Pixel kBlack{0, 0, 0, 255}, kRed{200, 0, 0, 255};
  Picture picture({3, 3}, kBlack);
  // Rows count from the top, so this is the lower left corner.
  picture.at(0, 2) = kRed;
  // Half of 3 is rounded up to 2, and the red corner is taken unblended because sampling starts
  // exactly on it.
  EXPECT_THAT(MiscUtils::ScaleTextureBilinear(picture, 0.5f).pixels(),
              testing::ElementsAre(kBlack, kBlack, kRed, kBlack));
  // At double width, column 1 falls at 0.5 in the source, halfway between 200 and 0.
  EXPECT_EQ(MiscUtils::SizeTextureBilinear(picture, {6, 3}).at(1, 2).r, 100);
  EXPECT_EQ(MiscUtils::RotateTexture(picture, 0).pixels(), picture.pixels());
  // The corner moves from lower left to lower right, so positive angles turn counter-clockwise.
  EXPECT_EQ(MiscUtils::RotateTexture(picture, 90).at(2, 2), kRed);
}

TEST_F(MiscUtilsTest, CopyingAFolderNeverDestroysWhatItCannotReplace) {
  const auto source = dataFolder() / "source", target = dataFolder() / "target";
  WriteFile(target / "sub/a.txt", "old");
  // A missing source, and then a source inside its own target, must be refused before the target
  // is touched; the old text read further down proves it.
  EXPECT_THROW(MiscUtils::CopyDirectory(source, target, true, true), std::invalid_argument);
  EXPECT_THROW(MiscUtils::CopyDirectory(target / "sub", target, true, true), std::invalid_argument);

  for (const char* name : {"sub/a.txt", "b.txt", "b.txt.meta"}) WriteFile(source / name, "new");
  // With both flags false, the existing file keeps its text, the new one is copied and the .meta
  // file is left out.
  MiscUtils::CopyDirectory(source, target, false, false);
  EXPECT_EQ(ReadFile(target / "sub/a.txt"), "old");
  EXPECT_EQ(ReadFile(target / "b.txt"), "new");
  EXPECT_EQ(ReadFile(target / "b.txt.meta"), std::nullopt);
  // b.txt is a file and cannot serve as a folder; the failure is returned, not thrown.
  EXPECT_FALSE(MiscUtils::CreateTextFile(target / "b.txt/c", "x"));
}

}  // namespace
