/*
 * Turns the levels into sprites and adds them to the job's bundles under names built from level
 * ids. Every sprite begins as SVG text, which Render wraps in a square <svg> element and passes to
 * job.pictures. AddLevelArt reads the palette once, then takes each country in turn: two sprites
 * for each level that is a picture, then one album for each area. Bad colours, letters and
 * illustrations go to job.mistakes and the drawing goes on, so one run can report several.
 */
#include "pack/levels/level_art.h"

#include <cctype>

namespace pack {
namespace {

// A map of 5 cells a side becomes 200 pixels wide, one of 15 becomes 600.
constexpr int kPixelsPerCell = 40;
constexpr int kIllustrationPixels = 512;
constexpr int kAlbumPixels = 256;

/// A closed book in the colour {0}, with the illustration {2} on a label in the colour {1}.
constexpr std::string_view kAlbum = R"(<rect x="4" y="2" width="24" height="28" rx="3" fill="{0}"/>)"
                                    R"(<path d="M7 2h.8v25H4V5a3 3 0 0 1 3-3" opacity=".18"/>)"
                                    R"(<path d="M7.2 26H28v2.8H7.2a1.4 1.4 0 0 1 0-2.8" fill="#FFF8EC"/>)"
                                    R"(<path d="M21 27h3.4v4.6l-1.7-1.3-1.7 1.3z" fill="#F7BE23"/>)"
                                    R"(<rect x="9.6" y="5" width="16.4" height="18" rx="2.4" fill="{1}"/>)"
                                    R"(<svg x="10.8" y="7" width="14" height="14">{2}</svg>)";

/// A square sprite of `pixels`, in which `body` has `units` to draw on.
Asset Render(Job& job, int pixels, int units, std::string_view body) {
  // The viewBox scales the drawing: an album has 256 pixels for 32 units, so one unit is 8 pixels.
  return job.pictures.FromSvg(fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{0}" viewBox="0 0 {1} {1}">{2}</svg>)",
      pixels, units, body));
}

// A bad colour is reported but still returned, so callers need no error path. An absent field
// arrives here as empty text and fails the length test.
std::string ReadColour(Job& job, const SourceLine& value) {
  const std::string& text = value.text;
  // Seven characters are "#" and six hex digits, so the short form "#FFF" is refused. The search
  // starts at 1 to step over the "#".
  if (text.size() != 7 || text[0] != '#' ||
      text.find_first_not_of("0123456789ABCDEFabcdef", 1) != std::string::npos) {
    job.mistakes.Add(value.where, "expected a colour such as #FFF1D6");
  }
  return text;
}

using Palette = std::map<char, std::string>;

Palette ReadPalette(Job& job) {
  Palette palette;
  // The loop binds to a member of the temporary Sheet, which keeps the whole Sheet alive until the
  // loop ends.
  for (const auto& [key, value] :
       ReadSheet(job.options.content / "levels/palette.txt", job.mistakes).fields) {
    if (key.size() != 1) job.mistakes.Add(value.where, "a colour is named by one capital letter");
    palette[key[0]] = ReadColour(job, value);
  }
  return palette;
}

// One unit is one cell, so column and row serve directly as the coordinates of a 1 by 1 square.
Asset PixelPicture(Job& job, const Grid& grid, const Palette& palette, const std::string& backdrop) {
  std::string body = fmt::format(R"(<rect width="100%" height="100%" fill="{}"/>)", backdrop);
  for (int row = 0; row < grid.Side(); ++row) {
    for (int col = 0; col < grid.Side(); ++col) {
      const char letter = grid.rows[row][col];
      // The lookup is in capitals, so "a" and "A" get the same colour and the sprite does not show
      // which cells are filled.
      if (const auto colour = palette.find(static_cast<char>(std::toupper(letter)));
          colour != palette.end()) {
        body +=
            fmt::format(R"(<rect x="{}" y="{}" width="1" height="1" fill="{}"/>)", col, row, colour->second);
      } else if (letter != '.') {
        // Mistakes drops exact repeats, so a letter without a colour is listed once for a grid,
        // however many cells use it.
        job.mistakes.Add(grid.where, "palette.txt has no colour {}", letter);
      }
    }
  }
  return Render(job, grid.Side() * kPixelsPerCell, grid.Side(), body);
}

/// An <svg> element that fills whatever holds it.
std::string Illustration(Job& job, const Level& level) {
  const auto [where, source] = level.sheet.Field("illustration");
  if (source.starts_with("emoji:")) {
    return fmt::format(R"(<svg viewBox="0 0 1 1"><image href="{}" width="1" height="1"/></svg>)", source);
  }
  // The path counts from the folder of the sheet. With an empty source it names that folder, which
  // is no regular file, so an absent field is reported too.
  const fs::path file = where.file.parent_path() / source;
  if (fs::is_regular_file(file)) return ReadFile(file);
  job.mistakes.Add(where, "illustration is emoji:NAME, or an SVG file beside this one");
  return {};
}

void AddPicture(Job& job, const Country& country, const Level& level, const Palette& palette) {
  const Sheet& sheet = level.sheet;
  // A level's own backdrop wins over its country's. A bad colour is then reported in the sheet
  // that it came from.
  const Sheet& backdropFrom = sheet.fields.contains("backdrop") ? sheet : country.sheet;
  const std::string backdrop = ReadColour(job, backdropFrom.Field("backdrop"));
  job.bundles.Add(CommonSpriteBundle("Handbook_Pix"), fmt::format("pix_{}.png", PicIdOf(level)),
                  PixelPicture(job, sheet.grids.front(), palette, backdrop), sheet.where);
  job.bundles.Add(CommonSpriteBundle("Handbook_Hd"), fmt::format("hd_{}.png", PicIdOf(level)),
                  Render(job, kIllustrationPixels, 1, Illustration(job, level)),
                  sheet.Field("illustration").where);
}

void AddAlbum(Job& job, const Country& country, const Area& area) {
  constexpr int kAlbumUnits = 32;
  const std::string body = fmt::format(kAlbum, ReadColour(job, country.sheet.Field("album")),
                                       ReadColour(job, country.sheet.Field("backdrop")),
                                       Illustration(job, country.levels[area.cover - 1]));
  // The label's 14 units give the illustration 112 of the album's 256 pixels.
  job.bundles.Add(CommonSpriteBundle("Handbook"), fmt::format("handbook_{}.png", PicIdOf(country, area)),
                  Render(job, kAlbumPixels, kAlbumUnits, body), area.where);
}

}  // namespace

std::string PicIdOf(const Level& level) { return std::to_string(level.id); }

std::string PicIdOf(const Country& country, const Area& area) {
  // The cover counts through the whole country, not from the start of the area: with 16 levels to
  // an area, cover 17 is the first level of the second.
  return PicIdOf(country.levels[area.cover - 1]);
}

void AddLevelArt(Job& job, std::span<const Country> countries) {
  const Palette palette = ReadPalette(job);
  for (const Country& country : countries) {
    for (const Level& level : country.levels) {
      if (level.kind == LevelKind::Picture) AddPicture(job, country, level, palette);
    }
    for (const Area& area : country.areas) AddAlbum(job, country, area);
  }
}

}  // namespace pack
