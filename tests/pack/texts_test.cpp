/*
 * Follows the texts from their source files to the places that use them: the language table, the
 * generated headers and the characters kept in the fonts.
 */
#include <hb.h>
#include <nlohmann/json.hpp>

#include "pack/packer_fixture.h"
#include "pack/run_tool.h"

namespace pack {
namespace {

using PackedTexts = PackerFixture;

TEST_F(PackedTexts, HaveTheIdsThatTheHeadersGive) {
  // Shows the three ways to give an id: written out, left blank to be derived, or "=" to use the
  // Chinese text itself. For the last, \s turns into a leading space that plain trimming would
  // lose.
  Write("text/shop.txt", R"(kFixed | 30000200070 | 一\n二 | One \| two
kDerived | | 金币{0} | {0} gold
kKeyed | = | \s说"好" | Say "yes"
)");
  ASSERT_THAT(PackWith({ReadTexts, PackLanguageTable}).mistakes, testing::IsEmpty());
  const auto table =
      nlohmann::json::parse(EntriesOf(ConfigBundle("LanguageConfig")).at("languageconfig.json"));
  EXPECT_EQ(table[0],
            R"({"Index": "30000200070", "ChineseSimplified": "一\n二", "English": "One | two"})"_json);
  EXPECT_EQ(table[2]["Index"], " 说\"好\"");

  // The script works out the ids on its own, so this holds it to the same results as the packer.
  // Its paths are relative to the scratch root, where it runs.
  RunTool(root.Path(), {PELMORA_PYTHON, project / "tools/text_ids.py", "content/text", "headers"});
  const std::string header = ReadFile(root.Path() / "headers/shop.h");
  for (size_t row = 0; const char* name : {"kFixed", "kDerived", "kKeyed"}) {
    EXPECT_THAT(header, testing::HasSubstr(fmt::format("{} = {};", name, table[row++]["Index"].dump())));
  }
}

TEST_F(PackedTexts, AreCheckedAcrossFiles) {
  // Names and ids must be unique across files, so the first two mistakes in b.txt arise only
  // because a.txt exists. In kSeven, C6 opens a two-byte sequence that DF cannot continue.
  Write("text/a.txt", "kOne | 30000000001 | 一 | One");
  Write("text/b.txt",
        "kOne | | 一 | One\n"
        "kTwo | 30000000001 | 二 | Two\n"
        "kThree | 3 | 三 | Three\n"
        "kFour | | 四 |\n"
        "kFive | | 五{0} | Five {1}\n"
        "kSix | | 六\\t | Six\n"
        "kSeven | | \xC6\xDF | Seven\n"
        "kEight | 八 | Eight\n");
  EXPECT_THAT(
      PackWith({ReadTexts, PackLanguageTable}).mistakes,
      testing::ElementsAre(Mistake("text/b.txt:1", "a.txt:1"), Mistake("text/b.txt:2", "taken by kOne"),
                           Mistake("text/b.txt:3", "eleven digits"), Mistake("text/b.txt:4", "needs both"),
                           Mistake("text/b.txt:5", "placeholders"), Mistake("text/b.txt:6", "escapes"),
                           Mistake("text/b.txt:7", "UTF-8"), Mistake("text/b.txt:8", "expected")));
}

TEST_F(PackedTexts, KeepTheirRareCharactersInTheFonts) {
  Write("text/a.txt", "kRare | | 喆 | Rare");
  ASSERT_THAT(PackWith({ReadTexts, PackFonts}).mistakes, testing::IsEmpty());
  const std::string font = EntriesOf(FontBundle("SourceHanSansCN_Bold")).at("sourcehansanscn_bold.otf");

  // The blob points into the string without copying it, so the string must outlive the blob and
  // the face.
  hb_blob_t* blob = hb_blob_create(font.data(), font.size(), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
  hb_face_t* face = hb_face_create(blob, 0);
  hb_set_t* characters = hb_set_create();
  hb_face_collect_unicodes(face, characters);
  for (const char32_t kept : std::u32string(U"A，★啊齄喆"))
    EXPECT_TRUE(hb_set_has(characters, kept)) << int(kept);
  // A character that no text here uses must be missing, which shows that the font was really cut
  // down.
  EXPECT_FALSE(hb_set_has(characters, U'龘'));
  hb_set_destroy(characters);
  hb_face_destroy(face);
  hb_blob_destroy(blob);
}

}  // namespace
}  // namespace pack
