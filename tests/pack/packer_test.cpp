/*
 * Runs the packing steps from end to end and judges them by what lands in the output folder: the
 * bundles, the manifest and the counts of files converted and written. Every test starts from the
 * same small set of art sources and then adds, changes or removes files between runs. The output
 * and the cache live on from run to run within a test, and that is what lets a second run be
 * compared with the first.
 */
#include <nlohmann/json.hpp>

#include "engine/signature.h"
#include "pack/digest.h"
#include "pack/packer_fixture.h"

namespace pack {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;

class Packer : public PackerFixture {
 protected:
  static std::string Svg(std::string_view body, std::string_view attributes = "") {
    return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8" {}>{}</svg>)",
                       attributes, body);
  }

  // The part dot reaches the output only through the card that places it, and the test of
  // rebuilding relies on that link. The icon list gives a second bundle, which can be removed
  // without touching the card's.
  void SetUp() override {
    Write("art/parts/dot.svg", Svg(R"(<circle r="4"/>)"));
    Write("art/Common/Card.svg",
          Svg(R"(<image href="art:parts/dot" width="8" height="8"/>)", R"(data-slice="1 2 3 4")"));
    Write("art/nodes/ShopNode/all.icons", "cog mdi:cog 16\n");
  }

  std::string Manifest() const { return ReadFile(PathOf("") / "Bundle.txt"); }
};

TEST_F(Packer, WritesBundlesThatTheManifestDescribes) {
  ASSERT_THAT(PackWith({PackArt}).mistakes, IsEmpty());

  EXPECT_THAT(EntriesOf("commonresources/sprite/common/common"),
              ElementsAre(Key("card.png"), testing::Pair("card.slice", "1 2 3 4")));
  // An icon list is no picture itself: its line names the picture to make, here cog.png.
  EXPECT_THAT(EntriesOf("uiresources/node/shopnode/sprite/defaultload"), ElementsAre(Key("cog.png")));
  EXPECT_THAT(EntriesOf("shader/game52color"), IsEmpty());

  const auto manifest = nlohmann::json::parse(Manifest());
  EXPECT_EQ(manifest["version"], "1.2.3");
  EXPECT_THAT(manifest["files"], testing::Not(IsEmpty()));
  for (const nlohmann::json& file : manifest["files"]) {
    // Size and digest are compared with the bytes on disk, so the manifest has to describe the
    // files as they were finally written.
    const std::string bytes = ReadFile(PathOf(file["file"].get<std::string>()));
    EXPECT_EQ(file["md5"], Md5(bytes));
    EXPECT_EQ(file["fileLength"], bytes.size());
  }
  EXPECT_EQ(nlohmann::json::parse(ReadFile(options.output / ".channel"))["name"], "Desktop");
}

TEST_F(Packer, RedoesOnlyWhatChanged) {
  // Runs the step and gives the numbers of converted sources and written bundles, in that order.
  const auto work = [&] {
    const Outcome outcome = PackWith({PackArt});
    return std::pair(outcome.converted, outcome.written);
  };
  // The first run fills the cache and the output, and its counts do not matter. The same run
  // repeated must then do nothing.
  work();
  EXPECT_EQ(work(), std::pair(0, 0));

  Write("art/parts/dot.svg", Svg(R"(<circle r="2"/>)"));
  // The card's own file has not changed, so a cache that looked only at the source itself would
  // give 0 and 0 here.
  EXPECT_EQ(work(), std::pair(1, 1)) << "the picture that places the part";

  // Damaged output must be noticed and written again, but the picture is unchanged and needs no
  // new conversion.
  WriteFile(PathOf(CommonSpriteBundle("Common")), "damaged");
  EXPECT_EQ(work(), std::pair(0, 1)) << "from the cache";

  // With its last source gone a bundle must go too, along with its emptied folders and its entry
  // in the manifest.
  fs::remove_all(options.content / "art/nodes");
  work();
  EXPECT_FALSE(fs::exists(PathOf("uiresources")));
  EXPECT_THAT(Manifest(), testing::Not(testing::HasSubstr("shopnode")));
}

TEST_F(Packer, GivesTheSameBytesFromNothing) {
  Write("audio/Music/tune.score", "tempo 600\nbar 4\nvoice\nC4:4");
  Write("audio/Sound/hiss.sox", "synth 0.1 whitenoise");
  ASSERT_THAT(PackWith({PackArt, PackAudio, PackFonts}).mistakes, IsEmpty());
  const std::string first = Manifest();

  // The cache moves together with the output, otherwise the second run could copy its results from
  // the first. The manifest holds a digest of each bundle, so comparing the two manifests compares
  // the bytes of all the files they list.
  options.output = root.Path() / "other-assets";
  options.cache = root.Path() / "other-cache";
  PackWith({PackArt, PackAudio, PackFonts});
  EXPECT_EQ(Manifest(), first);
}

TEST_F(Packer, ReportsEveryMistakeAndKeepsTheOutput) {
  // A good run comes first, so that there is output for the failed run to leave alone.
  PackWith({PackArt});
  const std::string before = Manifest();
  Write("art/Common/more.icons", "# comment\ncard mdi:cog 8\nsizeless mdi:cog\nodd mdi:no-such-icon 8\n");
  Write("art/Icon/broken.svg", "<svg>\n<g>\n</svg>");
  Write("art/Icon/circle.svg", Svg(R"(<image href="art:Icon/circle"/>)"));
  // The picture is 8 by 8, and 5 + 5 is more than either side.
  Write("art/Icon/sliced.svg", Svg("", R"(data-slice="5 0 5 0")"));
  Write("art/Icons/typo.icons", "");

  // All the mistakes must arrive from one run, sorted by file and line, not just the first that is
  // met.
  EXPECT_THAT(
      PackWith({PackArt}).mistakes,
      ElementsAre(Mistake("art/Common/more.icons:2", "already has card.png"),
                  Mistake("art/Common/more.icons:3", "expected"),
                  Mistake("art/Common/more.icons:4", "no picture mdi:no-such-icon"),
                  Mistake("art/Icon/broken.svg:3", "malformed"),
                  Mistake("art/Icon/circle.svg:1", "in a circle"),
                  Mistake("art/Icon/sliced.svg:1", "data-slice"), Mistake("art/Icons:1", "no such bundle")));
  // One mistake is enough to hold back the whole output, including the parts that were sound.
  EXPECT_EQ(Manifest(), before);
}

TEST_F(Packer, SignsAHotFixWithTheKeyItIsGiven) {
  const engine::SigningKeys keys = engine::MakeSigningKeys();
  Write("fix.dll", "assembly");
  Write("fix.pdb", "symbols");
  Write("key.pem", keys.privateKey);
  options.hotFix = options.content / "fix.dll";
  options.hotFixSymbols = options.content / "fix.pdb";
  options.signingKey = options.content / "key.pem";
  ASSERT_THAT(PackWith({PackHotFix}).mistakes, IsEmpty());
  const auto entries = EntriesOf("commonresources/hotfix");
  ASSERT_THAT(entries, ElementsAre(Key("vurnhotfix.bytes"), Key("vurnhotfixpdb.bytes"),
                                   Key("vurnhotfixpdbsig.bytes"), Key("vurnhotfixsig.bytes")));
  // The signature is checked against the bytes bound to a version, not against the bytes alone.
  const auto isSigned = [&](const std::string& version, const char* bytes, const char* signature) {
    return engine::Verify(keys.publicKey, engine::ForVersion(version, bytes), entries.at(signature));
  };
  EXPECT_TRUE(isSigned(options.version, "assembly", "vurnhotfixsig.bytes"));
  EXPECT_TRUE(isSigned(options.version, "symbols", "vurnhotfixpdbsig.bytes"));
  // The signature must fail for the other file, for another version and for bytes without a
  // version. So it cannot be carried over to a different file or release.
  EXPECT_FALSE(isSigned(options.version, "symbols", "vurnhotfixsig.bytes"));
  EXPECT_FALSE(isSigned(options.version + "1", "assembly", "vurnhotfixsig.bytes"));
  EXPECT_FALSE(engine::Verify(keys.publicKey, "assembly", entries.at("vurnhotfixsig.bytes")));

  options.signingKey = "";
  EXPECT_THAT(PackWith({PackHotFix}).mistakes, ElementsAre(Mistake("fix.dll:1", "must be signed")));
  // An existing file that holds no key gets its own complaint, apart from the one for a missing
  // key.
  options.signingKey = options.hotFix;
  EXPECT_THAT(PackWith({PackHotFix}).mistakes,
              ElementsAre(Mistake("fix.dll:1", "not an Ed25519 private key")));
}

}  // namespace
}  // namespace pack
