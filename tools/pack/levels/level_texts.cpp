/*
 * Chooses the texts of a level by its kind and returns their ids. Wording finds a shared row by
 * name and returns its id, or adds a copy for this level with a number filled in; AddField adds
 * rows from the level's own sheet. Wording searches job.texts, so the shared rows must be there
 * before AddLevelTexts runs. A missing row or malformed field is reported and gives an empty id.
 */
#include "pack/levels/level_texts.h"

#include <algorithm>

#include "pack/levels/rewards.h"
#include "pack/strings.h"

namespace pack {
namespace {

/// The result panel cuts a sentence off at this width, counting two for a character outside ASCII.
constexpr int kWidestText = 80;

int DisplayWidth(std::string_view text) {
  int width = 0;
  // Text that DecodeUtf8 cannot give counts as width 0. "Cat 猫" is 4 + 2 = 6 wide.
  for (const char32_t character : DecodeUtf8(text).value_or(U"")) width += character < 0x80 ? 1 : 2;
  return width;
}

/// Adds a field of the form "中文 | English".
std::string AddField(Job& job, const Level& level, std::string_view key) {
  const auto [where, value] = level.sheet.Field(key);
  const std::vector<std::string> texts = Split(value, '|');
  if (texts.size() != 2) {
    job.mistakes.Add(where, "expected: {}: 中文 | English", key);
    return {};
  }
  // The wider of the two languages decides. A text that is too wide is reported, but its row is
  // still added.
  if (std::max(DisplayWidth(texts[0]), DisplayWidth(texts[1])) > kWidestText) {
    job.mistakes.Add(where, "the game shows {} letters of this, or half as many Chinese characters",
                     kWidestText);
  }
  return job.texts.Add({fmt::format("kLevel{}_{}", level.id, key), "", texts[0], texts[1], where});
}

/// The id of a row of content/text/ or, given a `value`, of a copy that has it in place of "{0}".
std::string Wording(Job& job, const Level& level, const std::string& name, const std::string& value = {}) {
  const auto found = std::ranges::find(job.texts.Rows(), name, &TextRow::name);
  if (found == job.texts.Rows().end()) {
    job.mistakes.Add({job.options.content / "text/level_goals.txt"}, "the levels need the text {}", name);
    return {};
  }
  if (value.empty()) return found->id;
  // The level's id keeps the copies apart: level 12 gets "kPictureLevelDes12". These formats are
  // known only at run time, so fmt throws if one has a placeholder that it cannot fill.
  return job.texts.Add({fmt::format("{}{}", name, level.id), "",
                        fmt::format(fmt::runtime(found->chinese), value),
                        fmt::format(fmt::runtime(found->english), value), found->where});
}

// 65 seconds become "1:05".
std::string Clock(int seconds) { return fmt::format("{}:{:02}", seconds / 60, seconds % 60); }

}  // namespace

LevelTexts AddLevelTexts(Job& job, const Level& level) {
  const std::vector<Grid>& grids = level.sheet.grids;
  if (level.kind == LevelKind::Tutorial) {
    return {Wording(job, level, "kTutorialLevelDes"), Wording(job, level, "kTutorialLevelTarget"),
            Wording(job, level, "kPictureLevelExplain")};
  }
  if (level.kind == LevelKind::Special) {
    return {Wording(job, level, "kSpecialLevelDes", std::to_string(grids.size())),
            Wording(job, level, "kSpecialLevelTarget"), Wording(job, level, "kSpecialLevelExplain")};
  }
  // A picture needs at least one grid here, as the first one gives the size that the popup names.
  return {Wording(job, level, "kPictureLevelDes", std::to_string(grids.front().Side())),
          Wording(job, level, "kPictureLevelTarget", Clock(StarTimes(level).three)),
          Wording(job, level, "kPictureLevelExplain"), AddField(job, level, "title"),
          AddField(job, level, "about")};
}

}  // namespace pack
