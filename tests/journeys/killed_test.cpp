// Kills the game outright at random moments, and starts it again on what is left.
//
// The victim is the real program where nobody needs to tap, and otherwise this program as `Victim`.
// PELMORA_KILLS=N kills each of the four victims N times.

#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>

#include "account/global_data.h"
#include "account/user_info_model.h"
#include "app/eternal_game_object.h"
#include "framework/bundle_manager.h"
#include "support/player.h"
#include "support/random_player.h"
#include "support/travel.h"
#include "support/updates.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace protocol;

constexpr int kLevel = 1002;
constexpr int kGuidePages = 3;

/// A program that runs for as long as this lives.
class Process {
 public:
  Process(std::vector<std::string> environment, const std::vector<std::string>& command) {
    // No window, no sound, and nothing in the keyring of whoever runs the tests.
    std::vector<std::string> words{"env", "SDL_VIDEODRIVER=offscreen", "ALSOFT_DRIVERS=null",
                                   "DBUS_SESSION_BUS_ADDRESS=disabled:"};
    words.insert(words.end(), environment.begin(), environment.end());
    words.insert(words.end(), command.begin(), command.end());
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    id_ = fork();
    if (id_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (id_ > 0) return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execv("/usr/bin/env", arguments.data());
    _exit(EXIT_FAILURE);
  }
  ~Process() {
    int status = 0;
    kill(id_, SIGKILL);
    waitpid(id_, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "it ended by itself";
  }

 private:
  pid_t id_;
};

/// Through the agreement and the guide, if they are still to come.
void GoToTheHub(Game& game) {
  game.launch();
  if (EternalGameObject::Instance()->FirstRun) {
    game.tap("AgreementNode/btnAngree");
    for (int page = 1; page < kGuidePages; ++page) {
      game.tap("GuideNode/btnNext");
      game.runFor(1);
    }
    game.tap("GuideNode/btnEnter");
  }
  game.waitForHub();
}

struct Victim : GameTest {
  /// The frames go to another server than this fixture's.
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): Game's own waits for this fixture's socket
  void beforeFrame() override { Driver::beforeFrame(); }
};

TEST_F(Victim, DISABLED_PlaysUntilItIsKilled) {
  const char* data = std::getenv("PELMORA_VICTIM_DATA");
  if (!data) GTEST_SKIP();
  stopEngine();
  fs::remove_all(dataFolder());
  fs::create_directory_symlink(data, dataFolder());
  restartEngine();
  settings.SetServer(std::getenv("PELMORA_VICTIM_SERVER"));
  GoToTheHub(*this);
  if (std::getenv("PELMORA_VICTIM_SOLVES")) {
    EnterLevel(*this, kLevel);
    SolveBoard(*this);
    tap("completeTip/btn_collect");
  }
  for (;; std::this_thread::sleep_for(1ms)) step();
}

class Killed : public testing::TestWithParam<int>, public Game {
 protected:
  /// Both end their victim soon after one of these requests.
  void KillTheProgram(const std::vector<server::Target>& moments) {
    Kill(moments, {},
         {Self().parent_path() / "pelmora", "--data-dir", dataFolder(), "--server", server().Url()});
  }
  void KillAPlayer(const std::vector<server::Target>& moments, bool solves) {
    const TemporaryFolder litter;
    std::vector<std::string> environment{
        "TMPDIR=" + litter.path().string(), "PELMORA_VICTIM_DATA=" + dataFolder().string(),
        "PELMORA_VICTIM_SERVER=" + server().Url(), "GTEST_TOTAL_SHARDS=1", "GTEST_SHARD_INDEX=0"};
    if (solves) environment.emplace_back("PELMORA_VICTIM_SOLVES=1");
    Kill(moments, environment,
         {Self(), "--gtest_filter=Victim.*", "--gtest_also_run_disabled_tests", "--gtest_brief"});
  }

  void Uninstall() {
    stopEngine();
    fs::remove_all(dataFolder());
    fs::create_directory(dataFolder());
  }

  /// A second device id would be a second guest.
  void ExpectOneAccount() {
    std::set<std::string> devices;
    for (const Msg_C2S& login : received(REQUEST_LOGIN_C2S)) {
      if (login.requestlogin().logintype() == LOGIN_BY_GUEST)
        devices.insert(login.requestlogin().machinecode());
    }
    EXPECT_EQ(devices.size(), 1u);
    EXPECT_EQ(clientHoldings(), server().GetHoldings());
  }

  Dice dice{static_cast<uint32_t>(GetParam())};

 private:
  static fs::path Self() { return fs::read_symlink("/proc/self/exe"); }

  /// With no moments, it is the victim's first file that starts the fuse.
  void Kill(const std::vector<server::Target>& moments, const std::vector<std::string>& environment,
            const std::vector<std::string>& command) {
    stopEngine();
    const std::optional moment = moments.empty() ? std::nullopt : std::optional(dice.Pick(moments));
    const auto progress = [&] {
      return moment ? traffic().Received(*moment).size() : !fs::is_empty(dataFolder());
    };
    {
      const size_t before = progress();
      const Process victim(environment, command);
      for (const auto deadline = std::chrono::steady_clock::now() + 120s; progress() == before;
           std::this_thread::sleep_for(200us)) {
        if (std::chrono::steady_clock::now() > deadline)
          throw std::runtime_error("the victim never got that far");
      }
      // Anything up to a quarter of a second, and as often below a millisecond as above thirty.
      const int longest = 500 << dice.Below(10);
      std::this_thread::sleep_for(std::chrono::microseconds(dice.Below(longest)));
    }
    while (!traffic().IsIdle()) std::this_thread::yield();
    restartEngine();
  }
};

TEST_P(Killed, AtItsVeryFirstStart) {
  Uninstall();
  KillTheProgram(dice.OneIn(2) ? std::vector<server::Target>()
                               : std::vector<server::Target>{"/status", "Bundle.txt"});
  GoToTheHub(*this);
  ExpectOneAccount();
}

TEST_P(Killed, AtItsFirstLogin) {
  Uninstall();
  KillAPlayer({"Bundle.txt", REQUEST_LOGIN_C2S, REQUEST_LOGIN_C2S, REQUEST_PLAY_ORDER_C2S}, /*solves=*/false);
  GoToTheHub(*this);
  ExpectOneAccount();
}

TEST_P(Killed, InAnUpdate) {
  signIn();
  const std::string player = UserInfoModel::Instance().UserId();
  std::map<std::string, BundleEntries> bundles;
  std::map<std::string, std::string> maps;
  for (int level = 1002; level < 1014; ++level) {
    const std::string name = std::to_string(level);
    std::string& map = maps[name];
    while (map.size() < 100'000) map += std::to_string(dice.Below(1'000'000));
    bundles["commonresources/config/level/" + name] = {{name + ".json", map}};
  }
  OfferBundles(*this, "1.0.7", bundles);

  KillTheProgram({"Bundle.txt", "/1002", "/1004", "/1007", "/1010", "/1013"});
  GoToTheHub(*this);
  ExpectOneAccount();
  EXPECT_EQ(UserInfoModel::Instance().UserId(), player);
  EXPECT_EQ(MiscUtils::GetVersionName(), "1.0.7");
  for (const auto& [name, map] : maps)
    EXPECT_TRUE(BundleManager::Instance().GetCommonChildJson(name, "Level") == map) << name;
}

TEST_P(Killed, InASettlement) {
  signIn();
  WinLevelsBefore(*this, kLevel);
  const std::string player = UserInfoModel::Instance().UserId();
  const int64_t gold = server().GetHoldings().gold;

  KillAPlayer({REPORT_GAME_SETTLE_C2S}, /*solves=*/true);
  GoToTheHub(*this);
  ExpectOneAccount();
  EXPECT_EQ(UserInfoModel::Instance().UserId(), player);
  EnterCountry(*this);
  const LevelData& level = *GlobalData::Instance().LevelsOf(CountryEnum::MOXIGE).at(kLevel);
  EXPECT_TRUE(level.isPass);
  EXPECT_EQ(clientHoldings().gold, gold + level.threeStarGold);
}

int Kills() {
  const char* wanted = std::getenv("PELMORA_KILLS");
  return wanted ? std::atoi(wanted) : 1;
}

INSTANTIATE_TEST_SUITE_P(Moments, Killed, testing::Range(0, Kills()), testing::PrintToStringParamName());

}  // namespace
