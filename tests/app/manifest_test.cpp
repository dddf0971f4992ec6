/*
 * Checks the list of downloadable files: which texts it accepts, what it chooses to fetch and what
 * it deletes from the download folder. A file counts as present when its content matches its
 * entry, whether it came with the package or was downloaded.
 */
#include "app/manifest.h"

#include "support/hosted_test.h"
#include "util/global_variable_utils.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct Manifests : HostedTest {
  // Hash and length come from the same bytes, so an entry describes exactly the content it is
  // given.
  static Manifest::Entry Entry(const char* file, std::string_view bytes) {
    return {file, MiscUtils::GetMd5Hash(bytes), static_cast<int32_t>(bytes.size())};
  }
  const fs::path folder = GlobalVariableUtils::AssetBundleFolderPath();
};

TEST_F(Manifests, OneIsReadWholeOrNotAtAllAndNeverLeadsOutOfTheFolder) {
  const auto with = [](std::string_view file, std::string_view length,
                       const std::string& md5 = std::string(32, 'a')) {
    // The length goes in without quotes, so that a case can pass a number, a quoted string or
    // null.
    return Manifest::Parse(
        fmt::format(R"({{"files": [{{"file": "{}", "md5": "{}", "fileLength": {}}}]}})", file, md5, length));
  };
  EXPECT_EQ(with("a/b", R"("12")")->files.at(0).fileLength, 12);
  // A path that is empty or leads outside drops only its own entry, and the manifest is still
  // read. A bad length or hash below rejects the whole; 4294967296 is 2^32, too large for the
  // 32-bit field.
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
  // One that the package holds, and one that it lists but has lost.
  const Manifest::Entry shipped = Manifest::Packaged().files.at(0);
  const Manifest::Entry lost = Entry("a/lost", "new");
  for (const std::string& file : {shipped.file, "a/current"s, "a/stale"s, "b/c/unlisted"s}) {
    engine::WriteFile(folder / file, "downloaded");
  }
  const Manifest packaged{.files = {shipped, Entry("a/current", "old"), lost}};
  const Manifest remote{.files = {shipped, Entry("a/current", "downloaded"), Entry("a/stale", "new"),
                                  Entry("added", "newer"), lost}};

  // The shipped file is in the package, and a/current matches on disk although the package has an
  // older one. That leaves a/stale with other content, added, which is nowhere, and a/lost, which
  // is listed but not held.
  const auto downloads = remote.FindDownloads(packaged, "http://host/");
  ASSERT_EQ(downloads.size(), 3u);
  EXPECT_EQ(downloads[0].Url, "http://host/a/stale");
  EXPECT_EQ(downloads[1].Path, folder / "added");
  EXPECT_EQ(downloads[1].Length, 5);
  EXPECT_EQ(downloads[2].Url, "http://host/a/lost");

  remote.DeleteUnlistedDownloads();
  EXPECT_TRUE(fs::exists(folder / "a/current"));
  // The package already holds this file, so its downloaded copy goes too, and folder b goes with
  // the only file in it.
  EXPECT_FALSE(fs::exists(folder / shipped.file));
  EXPECT_FALSE(fs::exists(folder / "b"));
}

}  // namespace
