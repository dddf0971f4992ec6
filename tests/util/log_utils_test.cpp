/*
 * Logs errors and reads the resulting file back to check which messages are written, how the file
 * is named, and how much one run may write. Messages come both from LogUtils::LogError and from
 * the engine's own log, once that is captured. The user id comes from a hook that the tests set
 * midway, after a file already exists.
 */
#include "util/log_utils.h"

#include "support/hosted_test.h"
#include "util/app_hooks.h"

using testing::MatchesRegex;

namespace {

using LogUtilsTest = HostedTest;

TEST_F(LogUtilsTest, WritesErrorsFromAnyThreadButNoNoise) {
  // None of the next three leaves a file: a warning, a text about SSL logged without the second
  // argument, and an empty text.
  LogUtils::CaptureEngineLog();
  engine::LogWarning("a warning");
  LogUtils::LogError("an SSL fault");
  LogUtils::LogError("");
  EXPECT_THAT(errorLogFiles(), testing::IsEmpty());

  LogUtils::LogError("an ssl fault", false);
  // The temporary thread is joined in this statement, so its message has been logged before the
  // step below.
  std::jthread([] { engine::Log(engine::LogType::Exception, "thrown", "a worker"); }).join();
  step();
  takeErrors();
  // The byte order mark stands once, at the head of the file, and not before the second entry.
  EXPECT_THAT(errorLog(), MatchesRegex("\xEF\xBB\xBF\n[-0-9]{10} [:0-9]{8}  ErrorType:Error\nan ssl fault\n"
                                       "\n[-0-9: ]{19}  ErrorType:Exception\nthrown\na worker\n"));
}

TEST_F(LogUtilsTest, TheFileTakesTheUserIdOnceAndStaysInItsFolder) {
  LogUtils::LogError("first", false);
  const std::string before = errorLogFiles().at(0).filename();
  EXPECT_THAT(before, MatchesRegex("_[0-9a-f]{32}_Desktop_v-[0-9.]+_[0-9]+\\.log"));

  // The length of 8 carries the zero byte into the id. Slashes and the zero byte become dashes in
  // the file's name, so the dots can no longer lead to another folder.
  AppHooks::Current().userId = [] { return std::string("_/../a\0b", 8); };
  LogUtils::LogError("second", false);
  LogUtils::LogError("third", false);
  // The existing file was renamed, not joined by a second one, and the third message did not add
  // the id again.
  ASSERT_EQ(errorLogFiles().size(), 1u);
  EXPECT_EQ(errorLogFiles()[0].filename(), "_-..-a-b" + before);
  EXPECT_THAT(errorLog(), MatchesRegex(".*first.*second.*third\n"));
}

TEST_F(LogUtilsTest, AFailedRenameLosesNothing) {
  LogUtils::LogError("first", false);
  // A folder that is not empty already holds the new name, so the file cannot be renamed to it.
  // Both messages must still be found.
  std::filesystem::create_directories(ConstantUtils::LogErrorPath() /
                                      ("7" + errorLogFiles().at(0).filename().string()) / "in the way");
  AppHooks::Current().userId = [] { return "7"; };
  LogUtils::LogError("second", false);
  EXPECT_THAT(errorLog(), MatchesRegex(".*first.*second\n"));
}

// What servers send may come back in errors, as often as they send it.
TEST_F(LogUtilsTest, ARunWritesABoundedLogAndSaysWhatItLeftOut) {
  const std::string large(1 << 20, 'x');
  for (int i = 0; i < 10; ++i) LogUtils::LogError(large, false);
  LogUtils::LogError("after", false);
  const std::string log = errorLog();
  // Ten messages of 1 MiB were offered. The notice is still the last line after another error, so
  // nothing is appended once the limit is reached.
  EXPECT_LT(log.size(), size_t{5} << 20);
  EXPECT_TRUE(log.ends_with("\n(This run's further errors are left out.)\n"));
  EXPECT_EQ(log.find("after"), std::string::npos);
}

}  // namespace
