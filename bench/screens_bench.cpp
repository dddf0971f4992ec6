// The whole app against a local server: the slowest frame of opening a screen, a frame of scrolling it,
// and how the heap grows over a long session. Frames count all work up to the finished meshes.

#include <chrono>
#include <numeric>
#include <vector>

#include <benchmark/benchmark.h>

#include "account/global_data.h"
#include "engine/main_thread.h"
#include "framework/common_bundles.h"
#include "framework/node_manager.h"
#include "live_bytes.h"
#include "protocol/envelope.pb.h"
#include "support/player.h"
#include "support/travel.h"

namespace {

using Time = std::chrono::steady_clock;

/// A member who has nearly finished Mexico, on the hub.
class Session : public Game {
 public:
  Session() {
    signIn();
    LinkWechat(*this);
    signIn();
    setHoldings({.gold = 500, .vip = true});
    WinLevelsBefore(*this, 1032);
    engine().frameEnds += Bind(this, &Session::EndFrame);
  }

  void OpenLevels() {
    EnterCountry(*this);
    runFor(0.5);
    if (!isShown("handBookGuideObj")) return;
    tap("handBookGuideObj/btn_handbook");
    tap("handbookTip/btnBack");
    waitUntilGone("handbookTip");
  }

  /// The seconds that each frame took, from now until `act` is over and the screen has settled.
  std::vector<double> FramesOf(const std::function<void(Session&)>& act) {
    Screen::Capture();  // Uploads the textures that have piled up, as drawing would have.
    frames_.clear();
    act(*this);
    runFor(0.6);
    return frames_;
  }

  bool buildsMeshes = true;

 protected:
  void beforeFrame() override {
    Game::beforeFrame();
    frameStart_ = Time::now();
  }

 private:
  void EndFrame() {
    if (buildsMeshes && engine::Scene::Current().TakeRedraw()) Screen::BuildDrawList();
    frames_.push_back(std::chrono::duration<double>(Time::now() - frameStart_).count());
  }

  Time::time_point frameStart_;
  std::vector<double> frames_;
};

using Step = std::function<void(Session&)>;

Step Tap(std::string path) {
  return [=](Session& session) { session.tap(path); };
}

Step Menu(std::string entry) {
  return [=](Session& session) { OpenMenuEntry(session, entry); };
}

void Stay(Session&) {}

void EnterMexico(Session& session) {
  EnterCountry(session);
  session.runFor(0.5);
}

/// A board over the levels and the hub, which it hides.
void EnterBoard(Session& session) {
  session.OpenLevels();
  EnterLevel(session, 1032);
  session.runFor(0.5);
}

void OpenLongRanking(Session& session) {
  OpenMenuEntry(session, "btn_rank");
  protocol::Msg_S2C reply;
  reply.set_protoid(protocol::REQUEST_USER_RANKING_S2C);
  for (int i = 0; i < 200; ++i) {
    protocol::UserRanking& entry = *reply.mutable_requestuserranking()->add_rankinglist();
    entry.set_index(i + 1);
    entry.mutable_userinfo()->set_userid(std::to_string(i));
    entry.mutable_userinfo()->set_nickname(fmt::format("Traveller {}", i));
  }
  // Within a frame, so that it is timed.
  engine::MainThread::Post(
      Unowned([reply] { NodeManager::GetNode("RankNode")->CommonSuccessResult(reply); }));
  session.step();
  if (session.get<RecyclingList>("RankNode/scroll")->count() != 200)
    throw std::runtime_error("no long ranking");
}

/// Each time in a new run of the app, so that no picture or glyph is ready yet.
void SlowestFrame(benchmark::State& state, const Step& approach, const Step& open) {
  for (auto _ : state) {
    Session session;
    approach(session);
    state.SetIterationTime(std::ranges::max(session.FramesOf(open)));
  }
}

void ScrollingFrame(benchmark::State& state, const Step& approach, Vec2 stroke) {
  Session session;
  approach(session);
  for (auto _ : state) {
    const std::vector<double> frames = session.FramesOf([&](Session& self) {
      self.dragBetween(Screen::Size() / 2.0f - stroke, Screen::Size() / 2.0f + stroke, 30);
    });
    stroke = -stroke;
    state.SetIterationTime(std::accumulate(frames.begin(), frames.begin() + 32, 0.0) / 32);
  }
}

void PlayAndBrowse(Session& session, int rounds) {
  constexpr const char* kScreens[] = {"ShopNode",      "SignNode",        "AchievementNode", "RankNode",
                                      "TrackNode",     "VipNode",         "AboutNode",       "SettingNode",
                                      "GoldStoreNode", "PersonalInfoNode"};
  for (int round = 0; round < rounds; ++round) {
    EnterLevel(session, 1029 + round % 3);
    SolveBoard(session);
    session.tap("completeTip/btn_collect");
    WaitForLevels(session);
    for (const char* screen : kScreens) {
      NodeManager::OpenNode(screen);
      session.runFor(0.3);
      Screen::Capture();
      NodeManager::CloseNode(screen);
      session.waitUntilGone(screen);
    }
  }
}

/// Over 100 levels and 1,000 screen openings, once the caches are warm. The bytes held from malloc are read
/// at the same point of every round, and the growth is the slope of the line that best fits them, so that a
/// cache letting go or filling up in one round moves it little, and a leak shows in full.
void HeapGrowth(benchmark::State& state) {
  constexpr int kRounds = 100;
  Session session;
  session.buildsMeshes = false;
  session.OpenLevels();
  PlayAndBrowse(session, 9);
  session.forgetRecords();
  std::vector<double> held;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      PlayAndBrowse(session, 1);
      session.FramesOf(Stay);
      session.forgetRecords();
      held.push_back(static_cast<double>(LiveBytes()) / (1 << 20));
    }
  }
  const double middle = (kRounds - 1) / 2.0;
  const double mean = std::accumulate(held.begin(), held.end(), 0.0) / kRounds;
  double covariance = 0, variance = 0;
  for (int round = 0; round < kRounds; ++round) {
    covariance += (round - middle) * (held[round] - mean);
    variance += (round - middle) * (round - middle);
  }
  state.counters["MiB"] = covariance / variance * kRounds;
  state.counters["lowestMiB"] = std::ranges::min(held);
  state.counters["highestMiB"] = std::ranges::max(held);
}

/// Frames of a board that the drag changes, each built when the caches hold nothing of the game's, as after
/// the game has slept while the machine did other work: the building alone.
void BuildAfterSleep(benchmark::State& state) {
  Session session;
  EnterBoard(session);
  session.buildsMeshes = false;
  session.press(Screen::Size() / 2.0f - Vec2(0, 300));
  // Twice the last level of cache, written over between frames.
  std::vector<uint64_t> elsewhere(64 << 20 >> 3);
  int move = 0;
  for (auto _ : state) {
    session.moveTo(Screen::Size() / 2.0f + Vec2(0, 20 * (move++ % 30) - 300));
    for (uint64_t& word : elsewhere) ++word;
    benchmark::DoNotOptimize(elsewhere.data());
    const Time::time_point start = Time::now();
    benchmark::DoNotOptimize(Screen::BuildDrawList().commands.size());
    state.SetIterationTime(std::chrono::duration<double>(Time::now() - start).count());
  }
  session.release();
}

const bool kRegistered = [] {
  const auto add = [](const std::string& name, auto function, auto... arguments) {
    benchmark::RegisterBenchmark(name.c_str(), function, arguments...)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
  };
  const Step levels = &Session::OpenLevels;
  add("Open/Hub", SlowestFrame, Stay, [](Session& session) {
    NodeManager::CloseNode("MainNode", false);
    CommonBundles::Current().LoadNecessaryBundle();  // Its sprites and fonts are new again.
    for (const char* font : {"SourceHanSansCN_Regular", "SourceHanSansCN_Bold"})
      CommonBundles::Current().FontNamed(font)->Has(U' ');
    engine::MainThread::Post([] { NodeManager::OpenNode("MainNode"); });
  });
  add("Open/Menu", SlowestFrame, Stay, Tap("btn_menu"));
  add("Open/Profile", SlowestFrame, Stay, Menu("btn_persional"));
  add("Open/About", SlowestFrame, Stay,
      [](Session&) { engine::MainThread::Post([] { NodeManager::OpenNode("AboutNode"); }); });
  add("Open/Levels", SlowestFrame, Stay, EnterMexico);
  add("Open/StartPopup", SlowestFrame, levels, Tap("pages/1031"));
  add("Open/Handbook", SlowestFrame, EnterMexico, Tap("handBookGuideObj/btn_handbook"));
  add("Open/Ranking200", SlowestFrame, Stay, OpenLongRanking);
  add("Scroll/Hub", ScrollingFrame, Stay, Vec2(-300, 0));
  add("Scroll/Levels", ScrollingFrame, levels, Vec2(300, 0));
  add("Scroll/Ranking200", ScrollingFrame, OpenLongRanking, Vec2(0, 200));
  add("Drag/Board", ScrollingFrame, EnterBoard, Vec2(0, 300));
  benchmark::RegisterBenchmark("Build/BoardAfterSleep", BuildAfterSleep)
      ->UseManualTime()
      ->Iterations(300)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("HeapGrowth", HeapGrowth)->Iterations(1)->Unit(benchmark::kSecond);
  return true;
}();

}  // namespace
