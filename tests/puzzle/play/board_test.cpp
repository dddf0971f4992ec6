/*
 * Plays picture-puzzle boards by taps and drags, and checks the marks, pixels, memory, sleep and
 * redraws that come of it. `shown(row)` reads a row back as text: '#' for a fill, 'x' for a cross
 * and '.' for an empty cell. The fixture's `screen` is the board in play, so a test starts a level
 * before using it, and takes the new board from WaitForBoard after entering another. Redraws are
 * counted by calling TakeRedraw once to clear an earlier request and again after a frame.
 * MapsWithTheLongestClues measures clues with a live board and supplies the levels for the test of
 * the clue marks.
 */
#include <map>

#include <sanitizer/allocator_interface.h>

#include "account/global_data.h"
#include "engine/render/decode_budget.h"
#include "engine/render/frame_builder.h"
#include "engine/scene/scene.h"
#include "engine/shared.h"
#include "engine/ui/graphic.h"
#include "framework/bundle_manager.h"
#include "framework/multilingual_manager.h"
#include "puzzle/play/board_sizes.h"
#include "puzzle/play/game_normal.h"
#include "puzzle/play/game_star_timer.h"
#include "puzzle/play/play_test.h"
#include "puzzle/rules/level_map.h"
#include "support/draw_lists.h"
#include "support/random_player.h"
#include "world/level_manager.h"

namespace {

using Board = PlayTest;
using puzzle::CheckerTipArrow;

/// For each size of board that the levels use, the maps with the deepest row clue and the deepest column
/// clue, as `screen` lays them out, each as a level of its own.
std::map<int, std::map<std::string, LevelDataPtr>> MapsWithTheLongestClues(const GameNode& screen) {
  // The best candidate so far for one size and side. Depth starts at 0, so the first clue with any
  // depth takes the record, and the level is kept to be copied at the end.
  struct Deepest {
    float depth = 0;
    std::string mapId;
    LevelDataPtr level;
  };
  // Keyed by size and side together, so a size yields at most two records: one for its row clues
  // (LEFT) and one for its column clues (UP).
  std::map<std::pair<int, CheckerTipArrow>, Deepest> deepest;
  // `consider` reads this through its capture, so the loop must set it before the first call for a
  // level. It stands outside the loop for the lambda to see it.
  LevelDataPtr level;
  const auto consider = [&](int size, const std::string& mapId, CheckerTipArrow arrow, puzzle::Line filled) {
    const puzzle::CheckerTipData clue{.tipArrow = arrow, .answerList = puzzle::RunsOf(filled)};
    const float depth =
        (arrow == CheckerTipArrow::LEFT ? screen.leftTipItem : screen.upTipItem)->DepthFor(clue);
    Deepest& record = deepest[{size, arrow}];
    // Strictly greater, so of several clues equally deep the first one met stays.
    if (depth > record.depth) record = {depth, mapId, level};
  };
  for (const auto& [country, levels] : GlobalData::Instance().levelDatas) {
    for (const auto& [id, each] : levels) {
      level = each;
      for (const std::string& mapId : level->mapIds) {
        const puzzle::LevelMap map =
            puzzle::ParseMap(BundleManager::Instance().GetCommonChildJson(mapId, "Level").value_or(""));
        const int size = map.col;
        for (const puzzle::Line row : map.rows) consider(size, mapId, CheckerTipArrow::LEFT, row);
        for (int column = 0; column < map.col; ++column) {
          // The map stores rows, so a column has to be gathered bit by bit: the cell of row r is
          // set where that row has this column filled. A column filled in rows 0 and 2 becomes
          // CellAt(0) | CellAt(2), which can then be measured like a row.
          puzzle::Line filled = 0;
          for (int row = 0; row < std::ssize(map.rows); ++row) {
            if (map.rows[row] & puzzle::CellAt(column)) filled |= puzzle::CellAt(row);
          }
          consider(size, mapId, CheckerTipArrow::UP, filled);
        }
      }
    }
  }
  std::map<int, std::map<std::string, LevelDataPtr>> maps;
  for (const auto& [key, record] : deepest) {
    // A copy, because the record points to the level that GlobalData shares; cutting that one down
    // to a single map would change it for the tests that follow.
    const auto alone = std::make_shared<LevelData>(*record.level);
    alone->mapIds = {record.mapId};
    // One map may hold both records of its size. The second emplace then finds the id taken and
    // adds nothing, so the map is played once.
    maps[key.first].emplace(record.mapId, alone);
  }
  return maps;
}

TEST(BoardSizes, LeaveASpaceRoundEveryCell) {
  // Across, 5 cells of 60 with 4 spaces of 4 between them make 316; down, 10 cells with 9 spaces
  // make 636. The background adds a space of 4 on both sides, giving 324 by 644, and the board
  // adds 60 and 80 to that.
  const BoardSizes sizes({5, 10}, Vec2(60), {60, 80}, Vec2(4));
  EXPECT_EQ(sizes.checker, Vec2(316, 636));
  EXPECT_EQ(sizes.checkerBg, Vec2(324, 644));
  EXPECT_EQ(sizes.checkerBoard, Vec2(384, 724));
}

TEST_F(Board, ADragPaintsTowardsTheStateOfThePressedCell) {
  play(kFirstPicture);
  press(cell(0, 1));
  EXPECT_EQ(shown(0), ".#...") << "a mark shows in the frame of its press";
  release();
  tap("btn_lock");
  tapAt(cell(0, 3));
  ASSERT_EQ(shown(0), ".#.x.");

  // The drags share row 0, so each starts from the result before it and their order matters. The
  // first begins at ".#.x." on a filled cell and so erases: column 1 empties and the cross in
  // column 3 turns into a fill. The second begins on an empty cell and so paints crosses, over the
  // fill too.
  const struct {
    const char* pen;
    int from, to;
    const char* result;
  } drags[] = {
      {"btn_select", 1, 4, "...#."},  // Erasing fills the crosses on its way.
      {"btn_lock", 4, 1, ".xxxx"},
      {"btn_select", 0, 2, "###xx"},
      {"btn_lock", 4, 2, "##x.."},  // And the other way round.
  };
  for (const auto& drag : drags) {
    tap(drag.pen);
    dragBetween(cell(0, drag.from), cell(0, drag.to), 1);
    EXPECT_EQ(shown(0), drag.result);
    // Row 0 is the only row marked so far, so its fills are the whole of `selectItems`. Crosses
    // are not counted there, and a fill that a drag replaced must have left.
    EXPECT_EQ(std::ssize(screen->selectItems), std::ranges::count(shown(0), '#'));
  }

  // The second press comes while the first drag's cells are still being released.
  tap("btn_select");
  // The first drag fills the row to "#####". The second presses a filled cell, so it erases
  // columns 4 to 2 and leaves "##...". If it missed the state left by the first, it would paint
  // instead.
  dragBetween(cell(1, 0), cell(1, 4), 1);
  dragBetween(cell(1, 4), cell(1, 2), 1);
  EXPECT_EQ(shown(1), "##...");
}

TEST_F(Board, AResetClearsEveryMarkAndRightMark) {
  play(kFirstPicture);
  // The solution comes from the board itself, so the test needs no copy of the picture. Filling
  // exactly these cells completes the clue of the first row, which brings up its right mark.
  const puzzle::Line firstRow = DeducePicture(*screen)[0];
  for (int column = 0; column < 5; ++column) {
    if (firstRow & puzzle::CellAt(column)) tapAt(cell(0, column));
  }
  EXPECT_TRUE(isShown("leftTipsSize/1_0/rightImg"));
  const double played = screen->timer->currentTime;
  tap("btnReset");
  EXPECT_EQ(tipText(), Translate(text::kResetBoardQuestion));
  confirm();
  step(25);
  EXPECT_EQ(shown(0), ".....");
  EXPECT_TRUE(screen->selectItems.empty());
  EXPECT_FALSE(isShown("leftTipsSize/1_0/rightImg"));
  // Of the marks only: the play clock, and with it the stars, run on from where they were.
  EXPECT_GT(screen->timer->currentTime, played);
  EXPECT_TRUE(screen->timer->isBegin);
}

TEST_F(Board, AStillBoardIsHardlyEverDrawn) {
  play(1032);
  runFor(1);
  int draws = 0;
  for (int frame = 0; frame < 120; ++frame) {
    // Drops any request left from before, so that the call after the step reports that step alone.
    engine::Scene::Current().TakeRedraw();
    step();
    draws += engine::Scene::Current().TakeRedraw();
  }
  EXPECT_THAT(draws, testing::AllOf(testing::Ge(2), testing::Le(8))) << "only for the clock and the star bar";
}

TEST_F(Board, TheClockAndTheStarBarLeaveTheHitTestAsItWas) {
  play(1032);
  runFor(1);
  GameNormal& normal = *screen.As<GameNormal>();
  const std::string clock = normal.timer->timerText->text();
  const float bar = normal.starTimer->slider->value();
  const uint64_t hits = engine::Scene::Current().hitChanges();
  runFor(3);
  // Both must really have changed during the three seconds; otherwise an unchanged hit count would
  // prove nothing.
  ASSERT_NE(normal.timer->timerText->text(), clock);
  ASSERT_NE(normal.starTimer->slider->value(), bar);
  EXPECT_EQ(engine::Scene::Current().hitChanges(), hits)
      << "neither catches the pointer, so a drag beside them keeps its hit test";
}

TEST_F(Board, ACellHoldsLittleBesideItsObjectsAndTheirGraphics) {
  play(1032);
  const Ref<GridItem> played = screen->gridItems.begin()->second;
  constexpr int kCells = 50;
  std::vector<Ref<GridItem>> cells;
  // The suite runs under a sanitizer, whose allocator counts what is held.
  const size_t before = __sanitizer_get_current_allocated_bytes();
  // Builds cells by hand from the board's own template, under the same parent, with the data of a
  // cell in play. What the vector allocates for its references is counted too.
  for (int made = 0; made < kCells; ++made) {
    const Ref<GridItem> cell = Spawn(screen->gridItem, screen->checker->object());
    cell->data = played->data;
    cell->gameNode = screen;
    cell->Init();
    cells.push_back(cell);
  }
  runFor(1);
  // An unmarked cell: its object, the box that catches the pointer and the cell itself, some 600 bytes. Its
  // look, made with every cell, took 1,650 more: three objects, the two marks and the press's animation. An
  // empty object where an unmarked cell shows nothing took 240 more, and a pointer listener with its events
  // 750 more.
  EXPECT_LT((__sanitizer_get_current_allocated_bytes() - before) / kCells, 1000u);
  // The made cells lie under the board's own checker object, so they are destroyed, and a frame is
  // run, before the tap on a played cell. Inside this loop `cell` is the item; after it, the name
  // means the fixture's helper again.
  for (const Ref<GridItem>& cell : cells) cell->object().Destroy();
  step();
  tapAt(cell(0, 1));
  EXPECT_EQ(shown(0).substr(0, 3), ".#.") << "a cell hears its press";
}

TEST_F(Board, ACellShowsTheMarksOfTheLookThatItGetsWhenFirstMarked) {
  play(kFirstPicture);
  runFor(1);
  // Captures one cell of row 0 by its bounds in the world; items are keyed "row_column". Column 0
  // is never tapped here and serves as the picture of an empty cell.
  const auto picture = [&](int column) {
    return Screen::Capture(screen->gridItems.at(fmt::format("0_{}", column))->object().rect().worldBounds());
  };
  const engine::Picture unmarked = picture(0);
  const uint64_t hits = engine::Scene::Current().hitChanges();
  tapAt(cell(0, 1));
  EXPECT_EQ(engine::Scene::Current().hitChanges(), hits)
      << "the look catches no pointer, so the hit test stays";
  tap("btn_lock");
  tapAt(cell(0, 3));
  runFor(1);
  ASSERT_EQ(shown(0), ".#.x.");
  const engine::Picture filled = picture(1), crossed = picture(3);
  EXPECT_EQ(picture(2).pixels(), unmarked.pixels()) << "a cell never marked shows nothing";
  const Color fill = screen->gridItem->look->Find("selectImg")->Get<engine::Image>()->color();
  // The middle pixel is compared with the colour of the template's image, scaled from 0..1 to
  // 0..255, with a tolerance of 1 for rounding.
  const engine::Pixel middle = filled.at(filled.width() / 2, filled.height() / 2);
  EXPECT_NEAR(middle.r, fill.r * 255, 1);
  EXPECT_NEAR(middle.g, fill.g * 255, 1);
  EXPECT_NEAR(middle.b, fill.b * 255, 1);
  EXPECT_NE(crossed.pixels(), unmarked.pixels());
  EXPECT_NE(crossed.pixels(), filled.pixels());
  // Taken away and given again, the marks are those of the same look.
  tapAt(cell(0, 3));
  // The cross pen is still chosen, so the tap before this one removed the cross and this one puts
  // it back.
  tapAt(cell(0, 3));
  runFor(1);
  EXPECT_EQ(shown(0), ".#.x.");
  EXPECT_EQ(picture(3).pixels(), crossed.pixels());
}

TEST_F(Board, AMarkThatIsTakenAwayIsDrawnOnceAndNotThroughThePoseOfTheEmptyCell) {
  play(kFirstPicture);
  runFor(1);
  // The frames drawn from a tap at `at` until the cell is at rest, each as a whole frame would show it.
  const auto drawnFor = [&](Vec2 at, const std::string& what) {
    engine::Scene::Current().TakeRedraw();
    engine::Picture shown = Screen::PresentAndRead();
    int draws = 0;
    for (int frame = 0; frame < 20; ++frame) {
      frame == 0 ? press(at) : frame == 1 ? release() : step();
      if (engine::Scene::Current().TakeRedraw()) {
        shown = Screen::PresentAndRead();
        ++draws;
      }
      EXPECT_EQ(shown.pixels(), Screen::Capture().pixels()) << what << ", frame " << frame;
    }
    return draws;
  };
  EXPECT_GE(drawnFor(cell(2, 2), "a mark"), 6) << "the mark is pressed and let go";
  EXPECT_EQ(shown(2), "..#..");
  // The same tap on the cell, now filled, erases it. The press animation has nothing left to show,
  // so far fewer draws are allowed than for the mark.
  EXPECT_LE(drawnFor(cell(2, 2), "taken away"), 2) << "the cell that shows nothing is pressed unseen";
  EXPECT_EQ(shown(2), ".....");
}

TEST_F(Board, AFrameThatPaintsAgainWhatDidNotChangeIsTheFrameBuiltAfresh) {
  play(4032);
  runFor(1);
  const int size = CheckerManager::Instance().CurCheckerCol();
  // The board's own objects, hidden ones too, to change by hand beside what a player does.
  std::vector<Ref<SceneObject>> objects{screen->object()};
  // Walks the whole tree under the screen: the list grows while it is read, so children of
  // children are reached as well. An index is used because growing the vector would invalidate
  // iterators.
  for (size_t i = 0; i < objects.size(); ++i)
    std::ranges::copy(objects[i]->children(), std::back_inserter(objects));
  Dice dice(29);
  const auto anywhere = [&] { return cell(dice.Below(size), dice.Below(size)); };
  engine::TextureCache textures;
  engine::FrameWalk kept;
  engine::DrawList partial, whole;
  std::string done;
  // Each frame is built both ways: after what the last frame built, and afresh.
  const auto compare = [&] {
    for (auto [list, walk] : {std::pair{&partial, &kept}, std::pair{&whole, (engine::FrameWalk*)nullptr}}) {
      // Set again before each build, so that a difference cannot come from one of the two having
      // run short of budget.
      engine::Shared<engine::DecodeBudget>() = {engine::DecodeBudget::kUnlimited};
      walk ? engine::BuildFrame(engine::Scene::Current().root(), {540, 960}, textures, *list, *walk)
           : engine::BuildFrame(engine::Scene::Current().root(), {540, 960}, textures, *list);
    }
    // A fatal assertion in a lambda leaves only the lambda. That is why the loops below ask
    // HasFatalFailure themselves, and why `done` gathers the changes made so far for the message.
    ASSERT_EQ(DifferenceOf(partial, whole), "") << "after" << done;
  };
  for (int change = 0; change < 300 && !HasFatalFailure(); ++change) {
    const Ref<SceneObject> object = objects[dice.Below(objects.size())];
    const Ref<engine::Graphic> graphic = object ? object->Get<engine::Graphic>() : nullptr;
    // Throws 0 to 7: a drag has two chances in eight, the other changes one each. Where the object
    // or its graphic is absent, `continue` skips the frame and the comparison too, so 300 is the
    // upper limit of changes, not their exact number.
    switch (dice.Below(8)) {
      case 0:
      case 1: {
        done += " a drag";
        press(anywhere());
        for (int move = dice.Below(6); move > 0 && !HasFatalFailure(); --move) {
          moveTo(anywhere());
          step();
          // Compared in the middle of the drag, while the pointer is still down, as well as after
          // its release.
          compare();
        }
        release();
        break;
      }
      case 2:
        done += " a tap";
        tapAt(anywhere());
        break;
      case 3:
        if (!object) continue;
        done += " " + object->name() + " moves";
        // A shift of -4 to 4 along x; 0 is possible and leaves the object where it is.
        object->rect().SetLocalPosition(object->rect().localPosition() + Vec3(dice.Below(9) - 4, 0, 0));
        break;
      case 4:
        if (!object) continue;
        done += " " + object->name() + " shows or hides";
        object->SetActive(!object->activeSelf());
        break;
      case 5:
        if (!graphic) continue;
        done += " " + object->name() + " changes colour";
        graphic->SetAlpha(dice.OneIn(2) ? 0.5f : 1);
        break;
      case 6:
        if (!object) continue;
        done += " " + object->name() + " goes first";
        object->SetSiblingIndex(0);
        break;
      default:
        done += " frames go by";
        step(dice.Below(8));
    }
    step();
    compare();
  }
}

TEST_F(Board, TheStarBarLetsTheAppSleepUntilItsNextMoveAndShowsEachInItsFrame) {
  play(1032);
  GameNormal& normal = *screen.As<GameNormal>();
  // A star goes out within seconds, while the bar moves a step only every twenty frames or so.
  const auto level = std::make_shared<LevelData>(*screen->data);
  level->oneStarTime = 120;
  level->twoStarTime = 60;
  level->threeStarTime = 3;
  // What is watched while the app sleeps. The default equality covers all five fields, with the
  // running times, whereas the lambda given to expectSleepMissesNothing compares only what the
  // player sees: the bar, the stars and the clock's text.
  struct Look {
    float value;
    int stars;
    float secondsLeft;
    std::string clock;
    double restClock;
    bool operator==(const Look&) const = default;
  };
  const auto look = [&] {
    const GameStarTimer& bar = *normal.starTimer;
    return Look{bar.slider->value(), bar.starCount, bar.curTimeSlider, normal.timer->timerText->text(),
                normal.clockTime->currentTime};
  };
  // Puts the three timers back to the same beginning, so that a run can be repeated from equal
  // conditions.
  const auto start = [&] {
    normal.timer->ResetTimer(true, 1e8);
    normal.clockTime->ResetTimer(true, 600);
    normal.starTimer->Init(level);
  };
  const int steps = expectSleepMissesNothing<Look>(300, start, look, [](const Look& a, const Look& b) {
    return a.value == b.value && a.stars == b.stars && a.clock == b.clock;
  });
  // 300 frames are five seconds, past the 3 of the third star but far from the 60 of the second,
  // so just one star has gone out.
  EXPECT_EQ(normal.starTimer->starCount, 2);
  EXPECT_LT(steps, 300 / 5) << "the app woke in most frames";

  // What it slept through before a pause counts.
  sleepThrough(10, [](int) {});
  const float secondsLeft = normal.starTimer->curTimeSlider;
  engine().SleepUntilWork(Clock::RealTime() + 10 * Clock::kFrameSeconds);
  tap("btn_pause");
  // `curTimeSlider` counts down. The app was let sleep for ten frames, and at least nine of them
  // must have been taken off once the pause is tapped, which leaves one frame of slack.
  EXPECT_LE(normal.starTimer->curTimeSlider, secondsLeft - 9 * Clock::kFrameSeconds);
}

TEST_F(Board, ASlowStarBarWakesTheAppOnlyToMove) {
  play(1032);
  GameNormal& normal = *screen.As<GameNormal>();
  // The two clocks are stopped so that their changing text does not wake the app; only the star
  // bar is left to be measured.
  normal.timer->PauseTime();
  normal.clockTime->PauseTime();
  const auto level = std::make_shared<LevelData>(*screen->data);
  level->oneStarTime = 3600;
  level->twoStarTime = 2400;
  level->threeStarTime = 1200;
  const GameStarTimer& bar = *normal.starTimer;
  const auto look = [&] { return std::pair(bar.curTimeSlider, bar.slider->value()); };
  const int steps = expectSleepMissesNothing<std::pair<float, float>>(
      1800, [&] { normal.starTimer->Init(level); }, look,
      [](const auto& a, const auto& b) { return a.second == b.second; });
  // A step of the bar takes some eleven seconds: three in the half minute, beside the socket's heartbeat,
  // which takes two frames every ten seconds.
  EXPECT_LE(steps, 1 + 3 + 3 * 2) << "the app woke for nothing to show";
}

TEST_F(Board, TheLargestBoardsFitInEveryCountry) {
  signIn();
  for (const int levelId : {1032, 2032, 3032, 4032}) {
    JumpToLevel(*this, levelId);
    screen = WaitForBoard(*this);
    const std::vector<puzzle::Line> picture = DeducePicture(*screen);
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < CheckerManager::Instance().CurCheckerCol(); ++column) {
        const bool isFilled = picture[row] & puzzle::CellAt(column);
        // The pen is chosen anew for each cell: a fill where the picture is filled, a cross
        // elsewhere. Both calls go straight to the option buttons' handlers instead of tapping
        // them.
        isFilled ? screen->option->Btn_OptionSelect() : screen->option->Btn_OptionLock();
        tapAt(cell(row, column));
      }
    }
    screenshot(fmt::format("board_{}", levelId));
    const Rect board = screen->checkerBoard->rect().worldBounds();
    // The board keeps the same 990 square whatever the number of its cells; the cells have to
    // adapt.
    EXPECT_NEAR(board.width(), 990, 0.1);
    EXPECT_NEAR(board.height(), 990, 0.1);
  }
}

TEST_F(Board, TheMarksOfTheLongestCluesLeaveTheirNumbersClear) {
  play(kFirstPicture);
  // Measured before the loop replaces `screen`, since the clue items of this first board do the
  // measuring.
  const std::map<int, std::map<std::string, LevelDataPtr>> maps = MapsWithTheLongestClues(*screen);
  // Without this, a search that found no board of 15 would let the loops pass having checked too
  // little.
  ASSERT_THAT(maps, testing::Contains(testing::Key(15)));
  // The run's own language last, which the tests after this one keep.
  const LanguageType ofTheRun = MultilingualManager::GetLanguageType();
  const LanguageType other =
      ofTheRun == LanguageType::English ? LanguageType::ChineseSimplified : LanguageType::English;
  for (const LanguageType language : {other, ofTheRun}) {
    MultilingualManager::SetLanguageType(language);
    for (const auto& [size, mapIds] : maps) {
      for (const auto& [mapId, level] : mapIds) {
        LevelManager::Instance().EnterGame(level);
        screen = WaitForBoard(*this);
        for (const bool isBulb : {false, true}) {
          for (const auto& [id, item] : screen->tipItems) {
            // The two calls get opposite flags, so a pass shows one kind of mark at a time: the
            // right marks first, then the bulbs.
            item->RefreshTipState(!isBulb);
            item->RefreshAutoTagState(isBulb);
          }
          const std::string name = fmt::format("clues_{}_{}_{}", mapId, isBulb ? "bulb" : "right",
                                               language == LanguageType::English ? "en" : "zh");
          screenshot(name, 0);
          // The three shapes of the screenshots, and windows that players open on a desktop.
          for (const auto& [suffix, pixels] : {std::pair("", engine::PixelSize(540, 960)),
                                               {"-tall", {450, 1050}},
                                               {"-wide", {720, 960}},
                                               {"-800x1000", {800, 1000}},
                                               {"-600x1300", {600, 1300}},
                                               {"-1200x700", {1200, 700}}}) {
            Screen::Resize(pixels);
            step(3);
            ExpectMarksClearOfTheNumbers(name + suffix);
          }
          // Back to the usual size, as the next pass takes its screenshot before it resizes
          // anything.
          Screen::Resize({540, 960});
          step(3);
        }
      }
    }
  }
}

TEST_F(Board, ABadMapOpensNothingAndLeavesTheLevelInPlay) {
  play(kFirstPicture);
  tapAt(cell(0, 0));
  const CheckerManager& manager = CheckerManager::Instance();
  const std::string good = manager.curCheckerId;
  // A map that is there but unfit is not said to be missing.
  const std::pair<std::vector<std::string>, const char*> levels[] = {
      {{}, text::kLevelDataMissing},
      {{good, "nowhere"}, text::kLevelDataMissing},
      {{good, good}, text::kLevelDataRefused}};
  for (const auto& [mapIds, message] : levels) {
    LevelManager::Instance().EnterGame(std::make_shared<LevelData>(LevelData{.mapIds = mapIds}));
    EXPECT_EQ(tipText(), Translate(message));
    closeTips();
    // The same pointer as before, so the refused level has not replaced the one in play, and the
    // fill made at the start is still on the board.
    EXPECT_EQ(manager.levelData, screen->data);
    EXPECT_EQ(shown(0), "#....");
  }
  // Solving it to the end shows that the level is still playable after three refusals, not merely
  // still on the screen.
  SolveBoard(*this);
  waitFor("completeTip");
}

}  // namespace
