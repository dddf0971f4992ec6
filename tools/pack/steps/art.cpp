// A folder of content/art/ is a sprite bundle. Each SVG in it is a sprite, and so is each line of an .icons
// file.

#include <algorithm>

#include <pugixml.hpp>

#include "pack/files.h"
#include "pack/steps.h"
#include "pack/strings.h"

namespace pack {
namespace {

constexpr int kLargestSide = 4096;

// The game loads all of these when it starts, so each must exist even while it is empty.
constexpr std::string_view kCommonBundles[] = {"Achievement", "AutoTag",  "Rocket",      "Avator",
                                               "BGM",         "Handbook", "Handbook_Hd", "Handbook_Pix",
                                               "Pic",         "Souvenir", "Common",      "Background",
                                               "Basicsprite", "Button",   "OtherSprite", "Icon"};
constexpr std::string_view kEffectBundles[] = {"Shader/Game52Color", "Shader/imagecolorchange",
                                               "Shader/imagecolorchangev", "RenderTexture/Movie"};

bool IsSide(int pixels) { return pixels > 0 && pixels <= kLargestSide; }

// Tells whether the slice is four borders that do not overlap. An unreadable word counts as -1 and
// so fails. In a picture 20 wide, left 10 and right 10 fit, but 11 and 10 do not.
bool IsSliceOf(std::string_view slice, int width, int height) {
  std::vector<int> borders;
  for (const std::string& word : Words(slice)) borders.push_back(ParseInt(word).value_or(-1));
  // The count is tested first, since min needs a range that is not empty.
  return borders.size() == 4 && std::ranges::min(borders) >= 0 && borders[0] <= width - borders[2] &&
         borders[1] <= height - borders[3];
}

// Checks the SVG now and leaves the drawing to the asset. After malformed XML or a bad size
// nothing is added. After a bad slice the sprite still is, so later steps can find it.
void AddSvg(Job& job, const std::string& bundle, const fs::path& file) {
  std::string svg = ReadFile(file);
  pugi::xml_document document;
  if (const pugi::xml_parse_result result = document.load_string(svg.c_str()); !result) {
    return job.mistakes.Add({file, LineAt(svg, result.offset)}, "malformed SVG: {}", result.description());
  }
  const pugi::xml_node root = document.document_element();
  const Where where{file, LineAt(svg, root.offset_debug())};
  // What ParseInt cannot read becomes 0, which IsSide refuses.
  const int width = ParseInt(root.attribute("width").value()).value_or(0);
  const int height = ParseInt(root.attribute("height").value()).value_or(0);
  if (!IsSide(width) || !IsSide(height)) {
    return job.mistakes.Add(where, "the root needs a width and a height, from 1 to {} pixels", kLargestSide);
  }

  const std::string name = file.stem();
  if (const pugi::xml_attribute slice = root.attribute("data-slice")) {
    if (!IsSliceOf(slice.value(), width, height)) {
      job.mistakes.Add(where, "data-slice is \"left bottom right top\", in pixels that fit the picture");
    }
    job.bundles.Add(bundle, name + ".slice", Asset::FromBytes(slice.value()), where);
  }
  // The text is moved away here, so this comes after its last use.
  job.bundles.Add(bundle, name + ".png", job.pictures.FromSvg(std::move(svg)), where);
}

// Wants # and six hex digits, in either case. The length is tested first so that word[0] exists.
bool IsColour(std::string_view word) {
  return word.size() == 7 && word[0] == '#' &&
         Lower(word).find_first_not_of("0123456789abcdef", 1) == std::string_view::npos;
}

void AddIcon(Job& job, const std::string& bundle, const SourceLine& line) {
  std::vector<std::string> words = Words(line.text);
  std::string disc;
  // The colour is optional and comes last, so it is taken off before the words are counted: "cog
  // mdi:cog 96 #FF8800" leaves three, and 96 is the size. An empty disc means none is drawn.
  if (IsColour(words.back())) {
    disc = words.back();
    words.pop_back();
  }
  // A wrong number of words also gives 0, so one test covers both that and a bad size.
  const int size = words.size() == 3 ? ParseInt(words[2]).value_or(0) : 0;
  if (!IsSide(size))
    return job.mistakes.Add(line.where, "expected: name picture size [#RRGGBB], as in cog mdi:cog 96");
  job.bundles.Add(bundle, words[0] + ".png", job.pictures.FromReference(words[1], size, disc), line.where);
}

void AddFolder(Job& job, const std::string& bundle, const fs::path& folder) {
  for (const fs::path& file : FilesIn(folder, ".svg")) AddSvg(job, bundle, file);
  for (const fs::path& file : FilesIn(folder, ".icons")) {
    for (const SourceLine& line : ReadSourceLines(file)) AddIcon(job, bundle, line);
  }
}

}  // namespace

void PackArt(Job& job) {
  // Declared whether or not content/art/ has a folder for them. The common names also serve below
  // as the list of folders allowed.
  for (const std::string_view name : kCommonBundles) job.bundles.Declare(CommonSpriteBundle(name));
  for (const std::string_view path : kEffectBundles) job.bundles.Declare(path);

  for (const fs::path& folder : FoldersIn(job.options.content / "art")) {
    const std::string name = folder.filename();
    // Each folder inside nodes is a bundle of its own, while a common bundle is a folder directly
    // in art.
    if (name == "nodes") {
      for (const fs::path& node : FoldersIn(folder))
        AddFolder(job, NodeSpriteBundle(node.filename().string()), node);
    } else if (std::ranges::count(kCommonBundles, name) > 0) {
      AddFolder(job, CommonSpriteBundle(name), folder);
    } else if (name != "parts") {  // pieces that other pictures place
      job.mistakes.Add({folder}, "the game loads no such bundle; it has {}", fmt::join(kCommonBundles, ", "));
    }
  }
}

}  // namespace pack
