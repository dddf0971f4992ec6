/*
 * Copies the pictures that an SVG places into the SVG itself, and has rsvg-convert draw the result
 * as a PNG. FromReference wraps a reference in a small SVG for FromSvg, which collects the cache
 * inputs at once and leaves parsing and drawing to the conversion. There Load and Place call each
 * other until no image element is left. Conversions may run on several threads, so the emoji table
 * that they share is behind a mutex.
 */
#include "pack/pictures.h"

#include <stdexcept>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "pack/atlas.h"
#include "pack/digest.h"
#include "pack/files.h"
#include "pack/run_tool.h"

namespace pack {
namespace {

constexpr const char* kEmojiPackage = "@iconify-json/fluent-emoji-flat";
constexpr const char* kIconPackage = "@mdi/svg";
constexpr const char* kAtlasPackage = "world-atlas";
constexpr int kDeepestNesting = 6;

bool IsPlacement(std::string_view attribute) {
  return attribute == "x" || attribute == "y" || attribute == "width" || attribute == "height" ||
         attribute == "preserveAspectRatio";
}

}  // namespace

Pictures::Pictures(fs::path art, fs::path packages) : art_(std::move(art)), packages_(std::move(packages)) {
  // A package.json carries the package's version, so updating a package changes the inputs of the
  // pictures.
  for (const char* package : {kEmojiPackage, kIconPackage, kAtlasPackage}) {
    packageVersions_ += Sha256(ReadFile(packages_ / package / "package.json"));
  }
}

Asset Pictures::FromSvg(std::string svg) const {
  const std::string inputs = "svg 1" + packageVersions_ + InputsOf(svg, 0);
  // The conversion keeps a pointer to this object, which must therefore live until the assets are
  // converted.
  return Asset::Converted(inputs, [this, svg = std::move(svg)](const fs::path& scratch) {
    pugi::xml_document document;
    Load(document, svg, 0);
    if (!document.save_file((scratch / "in.svg").c_str(), "", pugi::format_raw)) {
      throw std::runtime_error("cannot write to " + scratch.string());
    }
    RunTool(scratch, {"rsvg-convert", "--output", "out.png", "in.svg"});
    return ReadFile(scratch / "out.png");
  });
}

Asset Pictures::FromReference(std::string_view reference, int size, std::string_view disc) const {
  const std::string picture = fmt::format(R"(<image href="{}" width="100" height="100" fill="{}"/>)",
                                          reference, reference.starts_with("mdi:") ? "#fff" : "#000");
  // A scale of .72 makes the picture 72 wide, and (100 - 72) / 2 = 14 centres it on the disc.
  const std::string onDisc = fmt::format(
      R"svg(<circle cx="50" cy="50" r="50" fill="{}"/><g transform="translate(14 14) scale(.72)">{}</g>)svg",
      disc, picture);
  return FromSvg(fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 100 100">{1}</svg>)",
      size, disc.empty() ? picture : onDisc));
}

/// The SVG and all the art it places, found without parsing: this runs for every picture on every build.
std::string Pictures::InputsOf(std::string_view svg, int depth) const {
  constexpr std::string_view kMark = "art:";
  std::string inputs(svg);
  // Art that places itself would recurse for ever. Here the search just stops, and Load reports
  // the circle during the conversion.
  if (depth > kDeepestNesting) return inputs;
  std::set<std::string_view> names;
  for (size_t at = svg.find(kMark); at != std::string_view::npos; at = svg.find(kMark, at)) {
    at += kMark.size();
    // The name ends at the next quote, so href="art:parts/palm" gives parts/palm. The set drops
    // repeats within one SVG.
    names.insert(svg.substr(at, svg.find_first_of("\"'", at) - at));
  }
  for (const std::string_view name : names) {
    // A missing file is left for SourceOf to report.
    std::error_code ignored;
    if (fs::exists(ArtFile(name), ignored)) inputs += InputsOf(ReadFile(ArtFile(name)), depth + 1);
  }
  return inputs;
}

fs::path Pictures::ArtFile(std::string_view name) const { return art_ / fmt::format("{}.svg", name); }

std::string Pictures::SourceOf(std::string_view reference) const {
  const std::string name(reference.substr(reference.find(':') + 1));
  if (reference.starts_with("emoji:")) return EmojiSource(name);
  if (reference.starts_with("atlas:"))
    return AtlasSvg(ReadFile(packages_ / kAtlasPackage / "countries-50m.json"), name);
  // Stays empty for an unknown prefix. An empty path does not exist, so that ends in the same
  // error as a missing file.
  fs::path file;
  if (reference.starts_with("mdi:")) file = packages_ / kIconPackage / "svg" / (name + ".svg");
  if (reference.starts_with("art:")) file = ArtFile(name);
  if (!fs::exists(file)) throw std::runtime_error(fmt::format("there is no picture {}", reference));
  return ReadFile(file);
}

std::string Pictures::EmojiSource(const std::string& name) const {
  // Held through the parse, so that threads arriving meanwhile wait for the full table.
  std::scoped_lock lock(emojiMutex_);
  if (emoji_.empty()) {
    const auto set = nlohmann::json::parse(ReadFile(packages_ / kEmojiPackage / "icons.json"));
    for (const auto& [key, icon] : set.at("icons").items()) {
      emoji_[key] =
          fmt::format(R"(<svg viewBox="0 0 {} {}">{}</svg>)", icon.value("width", set.value("width", 0)),
                      icon.value("height", set.value("height", 0)), icon.value("body", ""));
    }
  }
  const auto found = emoji_.find(name);
  if (found == emoji_.end()) throw std::runtime_error("there is no picture emoji:" + name);
  return found->second;
}

void Pictures::Load(pugi::xml_document& document, const std::string& svg, int depth) const {
  if (depth > kDeepestNesting) throw std::runtime_error("pictures place each other in a circle");
  if (const pugi::xml_parse_result result = document.load_string(svg.c_str()); !result) {
    throw std::runtime_error(fmt::format("malformed SVG: {}", result.description()));
  }
  // The list is complete before Place changes the tree. Copied pictures bring no image elements,
  // since Load has already replaced theirs.
  for (const pugi::xpath_node& image : document.select_nodes("//image")) Place(image.node(), depth);
}

/// Turns an <image> into a group around the picture's own elements. librsvg would blur a linked picture.
void Pictures::Place(pugi::xml_node image, int depth) const {
  pugi::xml_document picture;
  Load(picture, SourceOf(image.attribute("href").value()), depth + 1);
  image.set_name("g");
  image.remove_attribute("href");
  pugi::xml_node svg = image.append_copy(picture.document_element());
  // The viewBox is what lets the picture scale. One of 24 by 24 gets "0 0 24 24", and this must
  // happen before its width and height are overwritten below.
  if (!svg.attribute("viewBox")) {
    const std::string box =
        fmt::format("0 0 {} {}", svg.attribute("width").value(), svg.attribute("height").value());
    svg.append_attribute("viewBox") = box.c_str();
  }
  // The nested svg takes over the place and size. The group keeps the rest, such as the fill that
  // an icon inherits.
  for (const pugi::xml_attribute attribute : image.attributes()) {
    if (!IsPlacement(attribute.name())) continue;
    svg.remove_attribute(attribute.name());
    svg.append_copy(attribute);
  }
}

}  // namespace pack
