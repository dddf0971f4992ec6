/*
 * Checks the game's tables against everything they refer to, once as they are and once for each
 * rule with a single cell spoilt. Each check builds a new job, runs the steps that supply texts,
 * sprites and clips, and runs the table step last. The tables are a private copy that the tests
 * rewrite and restore, while the other sources are only linked.
 */
#include <nlohmann/json.hpp>

#include "pack/packer_fixture.h"
#include "protocol/envelope.pb.h"
#include "protocol/envelopes.h"

namespace pack {
namespace {

/// Checks a copy of the game's own tables against its real texts, sprites and clips. Nothing is converted.
class Tables : public PackerFixture {
 protected:
  // The tables are copied because the tests write to them. The other folders are large by
  // comparison and only read, so links are enough, but nothing may be written through them, as
  // that would change the project itself.
  void SetUp() override {
    fs::create_directories(options.content);
    fs::copy(project / "content/tables", options.content / "tables");
    for (const char* folder : {"text", "art", "audio"}) {
      fs::create_directory_symlink(project / "content" / folder, options.content / folder);
    }
  }

  std::unique_ptr<Job> Check() {
    auto job = std::make_unique<Job>(options);
    // The order matters: the table step looks up texts, sprites and clips in the job, so they must
    // be there before it runs.
    for (const Step step : {ReadTexts, PackArt, PackAudio}) step(*job);
    // One hand-made row is enough for the rules that join the two tables. It says that country 2
    // shows picture 3201, which is what the case "country 2 starts with 3201" is measured against.
    job->bundles.AddSingle(ConfigBundle("CountryConfig"), ".json",
                           Asset::FromBytes(R"([{"CountryId": 2, "CurPic": "3201"}])"), {});
    PackTables(*job);
    return job;
  }

  /// The table with one cell of the row `key` replaced.
  static std::string Edited(const fs::path& file, std::string_view key, std::string_view column,
                            const char* cell) {
    const std::vector<SourceLine> lines = ReadSourceLines(file);
    const std::vector<std::string> names = Split(lines.front().text, '|');
    std::string text;
    for (const SourceLine& line : lines) {
      std::vector<std::string> cells = Split(line.text, '|');
      // The heading line goes through the same test, so the key "Id" edits the heading itself, and
      // that is how the first case renames a column. A column that is not in the heading gives an
      // index past the last name, where at() throws for a row of normal width.
      if (cells.front() == key) cells.at(std::ranges::find(names, column) - names.begin()) = cell;
      text += fmt::format("{}\n", fmt::join(cells, "|"));
    }
    return text;
  }
};

TEST_F(Tables, ExplainEveryErrorCodeOfTheProtocol) {
  const auto job = Check();
  ASSERT_THAT(job->mistakes.Lines(), testing::IsEmpty());
  const Bundles::Entries& bundle = job->bundles.All().at("commonresources/config/systemerrorconfig");
  std::set<int> codes;
  for (const auto& row : nlohmann::json::parse(bundle.at("systemerrorconfig.json").asset.Bytes({}))) {
    codes.insert(row["ErrorId"].get<int>());
    EXPECT_TRUE(job->texts.HasId(row["ErrorDes"]));
  }
  // Compared in both directions: a valid code without a row fails, and so does a row for a number
  // that the protocol skips.
  for (int code = protocol::ErrorCode_MIN; code <= protocol::ErrorCode_MAX; ++code) {
    EXPECT_EQ(codes.contains(code), protocol::ErrorCode_IsValid(code)) << code;
  }
}

TEST_F(Tables, RefuseWhatTheGameCannotUse) {
  const struct {
    // The key is the first cell of the row to spoil, and the complaint is a part of the expected
    // message.
    const char *table, *key, *column, *cell, *complaint;
  } cases[] = {
      {"StoreConfig", "Id", "UseNum", "Uses", "expected the columns"},
      {"StoreConfig", "1102", "Id", "1101", "1101 is taken"},
      {"StoreConfig", "1101", "Id", "-1", "Id must be above 0"},
      {"StoreConfig", "1101", "NeedGold", "lots", "not a number"},
      {"StoreConfig", "1101", "IconId", "nobody", "no sprite nobody"},
      {"StoreConfig", "1101", "ItemNameLanguageId", "text::kNothing", "no text text::kNothing"},
      {"StoreConfig", "2001", "Id", "2999", "no score 2999"},
      {"StoreConfig", "3102", "IconId", "3101", "IconId must be its Id"},
      {"StoreConfig", "3101", "IsCurUse", "0", "country 1 needs exactly one"},
      {"StoreConfig", "3201", "SalePicAffCountry", "1", "country 2 starts with 3201"},
      {"StoreConfig", "8001", "NeedGold", "90", "for 100 gold"},
      {"AchievementConfig", "9102", "Rewarded", "7999", "no souvenir 7999"},
      {"AchievementConfig", "9102", "Counts", "sheep", "Counts is one of"},
      {"SystemErrorConfig", "0", "ErrorId", "1", "the row 0"},
  };
  for (const auto& [table, key, column, cell, complaint] : cases) {
    const fs::path file = options.content / "tables" / fmt::format("{}.txt", table);
    const std::string sound = ReadFile(file);
    WriteFile(file, Edited(file, key, column, cell));
    // Only the file and the words are compared, not the line. Contains allows further mistakes,
    // since one wrong cell may break several rules.
    EXPECT_THAT(
        Check()->mistakes.Lines(),
        testing::Contains(testing::AllOf(testing::StartsWith(file.string()), testing::HasSubstr(complaint))));
    // The next case may spoil the same table, so the sound text has to be back first.
    WriteFile(file, sound);
  }
}

}  // namespace
}  // namespace pack
