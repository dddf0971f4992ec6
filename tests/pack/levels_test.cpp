/*
 * Packs the game's real levels from a scratch copy, first untouched to prove that the generated
 * rows, maps, sprites and texts agree, then with one thing spoilt at a time to prove that the
 * mistake is found and placed. The level tests read the finished job in memory, its texts, bundles
 * and mistakes, so no packed output has to be opened. The last test needs no job and asks for a
 * verdict on single map files instead.
 */
#include <nlohmann/json.hpp>

#include "pack/levels/map_check.h"
#include "pack/packer_fixture.h"
#include "puzzle/rules/board_solver.h"

namespace pack {
namespace {

using Json = nlohmann::json;
using testing::Contains;
using testing::IsEmpty;
using testing::StartsWith;

// Every row and column keeps its count of cells when the two lone cells swap sides: 3,1 with 5,5
// fits as well as 3,5 with 5,1. Those four cells are what a solver must leave undecided.
constexpr char kTwoSolutions[] = "map:\nKKKKK\n.....\nK....\n.....\n....K\n";

/// The game's own levels, to be spoilt one file at a time. The step runs alone, so nothing is rendered.
class Levels : public PackerFixture {
 protected:
  Levels() {
    Write("text/level_goals.txt", ReadFile(project / "content/text/level_goals.txt"));
    fs::copy(project / "content/levels", options.content / "levels", fs::copy_options::recursive);
  }

  // The job is returned whole because the tests query it afterwards. Its mistakes carry full
  // paths, since only PackWith shortens them.
  std::unique_ptr<Job> RunStep() const {
    auto job = std::make_unique<Job>(options);
    ReadTexts(*job);
    PackLevels(*job);
    return job;
  }

  // Takes the first entry of the bundle as the config. The key is lowered first, and a bundle that
  // was not made throws from at().
  std::string ConfigOf(const Job& job, const std::string& name) const {
    return job.bundles.All().at(Lower(ConfigBundle(name))).begin()->second.asset.Bytes(options.cache);
  }
};

TEST_F(Levels, EveryRowLeadsToFairMapsAndToItsSpritesAndTexts) {
  const auto job = RunStep();
  ASSERT_THAT(job->mistakes.Lines(), IsEmpty());
  const Json rows = Json::parse(ConfigOf(*job, "CountryLevelConfig"));
  ASSERT_EQ(rows.size(), 128u);

  // The solver's loader asks for each map by id through this callback. One row may name several
  // ids, parted by semicolons, and every board of the row has to be solvable by lines alone.
  const puzzle::MapSource maps = [&](const std::string& id) { return ConfigOf(*job, "Level/" + id); };
  std::map<int, std::string> tutorials;
  for (const Json& row : rows) {
    SCOPED_TRACE(row.dump());
    const std::string mapIds = row["MapId"], picId = row["PicId"];
    for (const auto& board : puzzle::LoadMaps(Split(mapIds, ';'), maps, false)) {
      EXPECT_THAT(puzzle::SolveByLines(*board).undecided, IsEmpty());
    }
    EXPECT_TRUE(row["ThreeStarTime"] < row["TwoStarTime"] && row["TwoStarTime"] < row["OneStarTime"]);
    EXPECT_TRUE(job->texts.HasId(row["LevelDes"]) && job->texts.HasId(row["TargetDes"]));

    // Each comparison works both ways: a picture level must have its title, its description and
    // both sprites but no gold, and any other level must have gold and lack the rest.
    const bool isPicture = row["IsSpecial"] == 0;
    EXPECT_EQ(row["RewardedGold"].is_null(), isPicture);
    EXPECT_EQ(job->texts.HasId(row["PicTitle"]) && job->texts.HasId(row["PicDes"]), isPicture);
    EXPECT_EQ(job->bundles.HasSprite(CommonSpriteBundle("Handbook_Pix"), "pix_" + picId), isPicture);
    EXPECT_EQ(job->bundles.HasSprite(CommonSpriteBundle("Handbook_Hd"), "hd_" + picId), isPicture);
    if (row["IsSpecial"] >= 2) {
      tutorials[row["LevelId"]] =
          fmt::format("{} {} {}", row["IsSpecial"].dump(), mapIds, row["RewardedGold"].dump());
    }
  }
  EXPECT_EQ(tutorials, (decltype(tutorials){{1001, "2 TeachConfig \"0\""},
                                            {1004, "3 TeachConfig \"0\""},
                                            {1007, "4 TeachConfig \"0\""},
                                            {1010, "5 Teach4Config \"0\""}}));
  // Areas are checked apart from the level rows, because their sprites come from the bundle
  // Handbook and are named by the area's own PicId.
  for (const Json& area : Json::parse(ConfigOf(*job, "BlockGold"))) {
    EXPECT_TRUE(job->bundles.HasSprite(CommonSpriteBundle("Handbook"),
                                       "handbook_" + area["PicId"].get<std::string>()));
  }
}

TEST_F(Levels, AMistakeIsReportedAtItsLine) {
  struct Case {
    std::string file, from, to;
    int line;
    std::string words;
  };
  const std::string cactus = "1-mexico/02-cactus.level";
  const std::string cactusMap = "map:\n..G..\nG.G.G\nGGGGG\n..G..\n.EEE.\n";
  const Case cases[] = {
      {cactus, cactusMap, kTwoSolutions, 5, "undecided (row,column from 1): 3,1 3,5 5,1 5,5"},
      {cactus, cactusMap, "map:\n..g..\n.....\n.....\n.....\n.....\n", 5, "lists no cell"},
      {cactus, "G.G.G", "G.G.", 7, "expected 5 letters"},
      {cactus, ".EEE.", ".EZE.", 5, "no colour Z"},
      {cactus, "title", "name", 1, "no meaning"},
      {cactus, " | Cactus", "", 1, "中文 | English"},
      {cactus, "Mexico", std::string(80, 'a'), 2, "80 letters"},
      {cactus, "emoji:cactus", "cactus.svg", 3, "SVG file"},
      {"1-mexico/04-second-lesson.level", "tutorial", "special", 1, "exactly the levels 1001, 1004"},
      {"2-egypt/01-crescent-moon.level", "title", "access: vip\ntitle", 1, "first level"},
      {"4-greece/32-parthenon.level", "title", "kind: special\ntitle", 7, "the clock gives 120"},
      {"2-egypt/country.txt", "area 1: 0", "area 1: 5", 7, "first area is free"},
      {"2-egypt/country.txt", "250 | 17", "250 | 8", 8, "place of the picture"},
      {"2-egypt/country.txt", "price: 400", "price: 4000", 1, "never pays"},
      {"1-mexico/country.txt", "150 |", "400 |", 8, "never pays"}};
  for (const auto& [file, from, to, line, words] : cases) {
    const fs::path path = options.content / "levels" / file;
    const std::string sound = ReadFile(path);
    // If `from` is no longer in the file, find gives npos and replace throws, so a case that has
    // gone stale cannot pass unnoticed.
    WriteFile(path, std::string(sound).replace(sound.find(from), from.size(), to));
    EXPECT_THAT(RunStep()->mistakes.Lines(), Contains(Mistake(Where{path, line}.ToString(), words)));
    // The content folder is shared by all the cases, so each must put the file back before the
    // next one runs.
    WriteFile(path, sound);
  }
}

TEST_F(Levels, ALostFileOrACopiedMapIsNoticed) {
  const fs::path egypt = options.content / "levels/2-egypt";
  // Without number 31 the country is one level short of 32, and the file numbered 32 now stands at
  // place 31. The copied map is expected at the later of the two equal files, 04, although 03 is
  // the one overwritten.
  fs::remove(egypt / "31-sphinx.level");
  WriteFile(egypt / "03-ankh.level", ReadFile(egypt / "04-pyramid.level"));
  const auto mistakes = RunStep()->mistakes.Lines();
  EXPECT_THAT(mistakes, Contains(Mistake(Where{egypt / "country.txt"}.ToString(), "32 levels, not 31")));
  EXPECT_THAT(mistakes, Contains(Mistake(Where{egypt / "32-tutankhamun.level"}.ToString(), "place 31")));
  EXPECT_THAT(mistakes, Contains(Mistake(Where{egypt / "04-pyramid.level", 5}.ToString(), "the same map")));
}

using CheckMap = PackerFixture;

TEST_F(CheckMap, JudgesSourcesAndPackedMaps) {
  // In guess.json each row and each column holds one cell, so the other diagonal fits equally
  // well. In second.level the first map is solvable and the second is not, which shows that the
  // verdict covers every map of a file.
  const std::tuple<const char*, std::string, const char*> cases[] = {
      {"fair.json", R"({"Row":1,"Col":2,"Data":"0,0"})", "ok"},
      {"guess.json", R"({"Row":2,"Col":2,"Data":"0,0|1,1"})", "needs guessing"},
      {"twice.json", R"({"Row":2,"Col":2,"Data":"0,0|0,0"})", "invalid: cell 0,0 is listed twice"},
      {"second.level", std::string("map:\nKKKKK\n.....\n.....\n.....\n.....\n") + kTwoSolutions,
       "needs guessing"},
      {"empty.level", "", "invalid: it has no map"}};
  for (const auto& [file, text, verdict] : cases) {
    Write(file, text);
    EXPECT_EQ(JudgeMapFile(options.content / file), verdict);
  }
  // A missing file and a folder in place of a file must both come back as a verdict, not as an
  // exception.
  EXPECT_THAT(JudgeMapFile(options.content / "absent.json"), StartsWith("invalid: "));
  EXPECT_THAT(JudgeMapFile(options.content), StartsWith("invalid: "));
}

}  // namespace
}  // namespace pack
