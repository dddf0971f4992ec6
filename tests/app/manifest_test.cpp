#include "app/manifest.h"

#include "support/hosted_test.h"
#include "util/global_variable_utils.h"

namespace {

namespace fs = std::filesystem;

struct Manifests : HostedTest {
  static Manifest::Entry Entry(const char* file, std::string_view bytes) {
    return {file, MiscUtils::GetMd5Hash(bytes), static_cast<int32_t>(bytes.size())};
  }
  const fs::path folder = GlobalVariableUtils::AssetBundleFolderPath();
};

TEST_F(Manifests, OneIsReadWholeOrNotAtAllAndNeverLeadsOutOfTheFolder) {
  const auto with = [](std::string_view file, std::string_view length,
                       const std::string& md5 = std::string(32, 'a')) {
    return Manifest::Parse(
        fmt::format(R"({{"files": [{{"file": "{}", "md5": "{}", "fileLength": {}}}]}})", file, md5, length));
  };
  EXPECT_EQ(with("a/b", R"("12")")->files.at(0).fileLength, 12);
  for (const char* file : {"/etc/x", "../x", "a/../../x", R"(a\\..\\x)", ""}) {
    EXPECT_TRUE(with(file, "1").value().files.empty()) << file;
  }
  for (const char* length : {"-1", "null", R"("big")", "4294967296"})
    EXPECT_FALSE(with("a", length)) << length;
  EXPECT_FALSE(with("a", "1", ""));
  for (const char* text : {"", "<html>", "{}", R"({"files": 3})", R"({"files": [3]})"}) {
    EXPECT_FALSE(Manifest::Parse(text)) << text;
  }
}

TEST_F(Manifests, OnlyWhatIsNeitherPackagedNorDownloadedIsFetchedAndTheRestIsSweptUp) {
  for (const char* file : {"a/packaged", "a/current", "a/stale", "b/c/unlisted"}) {
    engine::WriteFile(folder / file, "downloaded");
  }
  const Manifest packaged{.files = {Entry("a/packaged", "new"), Entry("a/current", "old")}};
  const Manifest remote{.files = {Entry("a/packaged", "new"), Entry("a/current", "downloaded"),
                                  Entry("a/stale", "new"), Entry("added", "newer")}};

  const auto downloads = remote.FindDownloads(packaged, "http://host/");
  ASSERT_EQ(downloads.size(), 2u);
  EXPECT_EQ(downloads[0].Url, "http://host/a/stale");
  EXPECT_EQ(downloads[1].Path, folder / "added");
  EXPECT_EQ(downloads[1].Length, 5);

  remote.DeleteUnlistedDownloads();
  EXPECT_TRUE(fs::exists(folder / "a/current"));
  EXPECT_FALSE(fs::exists(folder / "a/packaged"));
  EXPECT_FALSE(fs::exists(folder / "b"));
}

}  // namespace
