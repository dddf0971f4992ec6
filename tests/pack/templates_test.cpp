/*
 * Expands small templates against a small theme and compares the resulting tree, or the place
 * named in the error. The fixture fills the theme with a colour, two styles and three parts, and
 * each test then expands XML that uses them. The last test also loads the game's real theme files.
 */
#include <gmock/gmock.h>

#include "pack/files.h"
#include "pack/theme.h"

namespace pack {
namespace {

using engine::Element;

class ThemeTest : public testing::Test {
 protected:
  ThemeTest() {
    texts.Add({.name = "kHello", .id = "30000000001", .chinese = "你好", .english = "Hello"});
    theme.Add(Element::Parse(R"(<theme>
      <color name="ink" value="#102030"/>
      <style name="dark" color="@ink/50" radius="1"><SizeFitter width="true"/></style>
      <part name="Box" caption="" icon="">
        <Image name="box" style="dark">
          <Image name="icon" if="$icon"/>
          <Label name="label" text="$caption"><Slot/></Label>
        </Image>
      </part>
      <part name="Loop"><Loop/></part>
      <part name="Pair" caption=""><Object name="pair"><Box caption="$caption"/></Object></part>
      <style name="lost"><Label text="text::kLost"/></style>
    </theme>)",
                             "theme.xml"));
  }

  std::string Expanded(std::string_view xml) const {
    return theme.Expand(Element::Parse(xml, "a.xml")).ToXml();
  }

  // These three must keep this order, since the texts are built on the mistakes and the theme on
  // the texts.
  Mistakes mistakes;
  Texts texts{mistakes};
  Theme theme{texts};
};

// The half-strength ink becomes alpha 7F, as 50% of 255 is 127 rounded down. The use's radius 2
// beats the style's 1, the two SizeFitters merge into one, the icon disappears because its
// parameter is empty, and the remaining child goes into the slot. The expected tree is expanded
// too, so both sides are written out in the same way.
TEST_F(ThemeTest, APartTakesItsParametersOverridesAndChildren) {
  EXPECT_EQ(
      Expanded(
          R"(<Box caption="text::kHello" radius="2"><SizeFitter height="true"/><Object name="x"/></Box>)"),
      Expanded(R"(<Image color="#1020307F" name="box" radius="2"><SizeFitter width="true" height="true"/>
                          <Label name="label" text="&lt;L>30000000001&lt;/L>"><Object name="x"/></Label>
                        </Image>)"));
}

TEST_F(ThemeTest, AnUnknownNameIsReportedWhereItIsWrittenAndWhereItIsPlaced) {
  const struct {
    std::string use, where;
  } cases[] = {
      {R"(<Box color="@gone"/>)", "a.xml:2: there is no colour gone"},
      {R"(<Box style="gone"/>)", "a.xml:2: there is no style gone"},
      {"<Loop/>", "a.xml:2: Loop contains itself"},
      // Inside a part or a style, at its own line, and then at the lines that placed it.
      {R"(<Box caption="text::kGone"/>)", "theme.xml:7: there is no text text::kGone (placed at a.xml:2)"},
      {R"(<Pair caption="text::kGone"/>)",
       "theme.xml:7: there is no text text::kGone (placed at theme.xml:11, a.xml:2)"},
      {R"(<Object name="x" style="lost"/>)",
       "theme.xml:12: there is no text text::kLost (placed at a.xml:2)"},
  };
  // Each use is put on the second line, below a root object, which is why the expected places say
  // a.xml:2.
  for (const auto& [use, where] : cases) {
    EXPECT_THAT([&] { Expanded("<Object name='root'>\n" + use + "</Object>"); },
                testing::ThrowsMessage<engine::TemplateError>(testing::StartsWith(where)))
        << use;
  }
}

// A part called Image would make the tag ambiguous, so adding it must throw at the part's own
// line.
TEST_F(ThemeTest, APartNeverBearsAComponentsName) {
  Theme other{texts};
  EXPECT_THAT(
      [&] {
        other.Add(Element::Parse("<theme>\n<part name='Image'><Object name='x'/></part></theme>", "b.xml"));
      },
      testing::ThrowsMessage<engine::TemplateError>(testing::AllOf(
          testing::StartsWith("b.xml:2:"), testing::HasSubstr("Image is the name of a component"))));

  // The game's own theme lets the shape component be placed.
  const fs::path templates =
      fs::canonical("/proc/self/exe").parent_path() / PELMORA_PROJECT_FROM_BIN / "content/templates";
  Theme game{texts};
  for (const fs::path& folder : {templates, templates / "parts"}) {
    for (const fs::path& file : FilesIn(folder, ".xml")) game.Add(Element::Parse(ReadFile(file), file));
  }
  // The tag is still Shape after expansion, so no part of the real theme has replaced the
  // component.
  EXPECT_EQ(game.Expand(Element::Parse(R"(<Shape name="ring" type="Ring"/>)", "a.xml")).tag, "Shape");
}

}  // namespace
}  // namespace pack
