#include "engine/assets/bundle.h"

#include <filesystem>
#include <random>

#include <gmock/gmock.h>
#include <sanitizer/allocator_interface.h>
#include <zip.h>

namespace {

/// Writes a bundle of two entries with the same bytes: one compressed, one stored as it is after it, and a
/// comment at the end. Its file is named after the test, since the tests run side by side.
std::filesystem::path WriteBundle(const std::string& bytes, const char* file = "bundle") {
  const auto path =
      std::filesystem::path(::testing::TempDir()) /
      (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + file);
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  zip_set_archive_comment(zip, "a comment", 9);
  for (const auto& [name, method] :
       {std::pair("packed.ttf", ZIP_CM_DEFLATE), std::pair("stored.ttf", ZIP_CM_STORE)}) {
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(zip, name, source, ZIP_FL_OVERWRITE);
    zip_set_file_compression(zip, zip_uint64_t(index), method, 0);
  }
  EXPECT_EQ(zip_close(zip), 0);
  return path;
}

TEST(Bundle, ReadsAnEntryPieceByPieceWhereverThePiecesLie) {
  std::mt19937 random(3);
  std::string bytes(200'000, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  const engine::BundlePtr bundle = engine::Bundle::Load(WriteBundle(bytes));

  for (const char* name : {"stored", "packed"}) {
    SCOPED_TRACE(name);
    const std::unique_ptr<engine::ByteReader> reader = bundle->OpenBytes(name);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->size(), bytes.size());
    // Either lies in memory whole: the stored one where it lies in the file.
    ASSERT_EQ(reader->bytes().size(), bytes.size());
    EXPECT_TRUE(std::ranges::equal(reader->bytes(), std::as_bytes(std::span(bytes))));
    // Within a block, across blocks, back and forth, the whole entry, and up to its last byte.
    const std::vector<std::pair<size_t, size_t>> reads{{0, 16},     {16380, 10},       {100'000, 50'000},
                                                       {5, 3},      {0, bytes.size()}, {bytes.size() - 7, 7},
                                                       {123'456, 0}};
    for (int again = 0; again < 200; ++again) {
      const size_t offset = random() % bytes.size();
      const std::pair read{offset, random() % std::min<size_t>(40'000, bytes.size() - offset)};
      for (const auto& [at, count] : again == 0 ? reads : std::vector{read}) {
        std::string got(count, '\0');
        ASSERT_TRUE(reader->Read(at, std::as_writable_bytes(std::span(got)))) << at << " + " << count;
        ASSERT_EQ(got, bytes.substr(at, count)) << at << " + " << count;
      }
    }
    std::string beyond(8, '\0');
    EXPECT_FALSE(reader->Read(bytes.size() - 4, std::as_writable_bytes(std::span(beyond))));
    EXPECT_FALSE(reader->Read(bytes.size() + 1, {}));
  }
  EXPECT_EQ(bundle->OpenBytes("missing"), nullptr);
}

TEST(Bundle, ALoadedBundleReadsItsOwnBytesWhenAnotherFileIsMovedOverItsName) {
  const std::filesystem::path file = WriteBundle(std::string(50'000, 'a'));
  const engine::BundlePtr bundle = engine::Bundle::Load(file);
  std::filesystem::rename(WriteBundle(std::string(60'000, 'b'), "replacing_bundle"), file);
  for (const char* name : {"stored", "packed"}) {
    SCOPED_TRACE(name);
    const std::unique_ptr<engine::ByteReader> reader = bundle->OpenBytes(name);
    ASSERT_NE(reader, nullptr);
    ASSERT_EQ(reader->size(), 50'000u);
    std::string got(16, '\0');
    ASSERT_TRUE(reader->Read(49'000, std::as_writable_bytes(std::span(got))));
    EXPECT_EQ(got, std::string(16, 'a'));
  }
  EXPECT_EQ(engine::Bundle::Load(file)->OpenBytes("stored")->size(), 60'000u)
      << "loaded again, it reads the new file";
}

TEST(Bundle, ALoadedBundleHoldsLittleBesideItsDirectory) {
  const std::filesystem::path file = WriteBundle(std::string(1'000, 'a'));
  std::vector<engine::BundlePtr> loaded;
  // The suite runs under a sanitizer, whose allocator counts what is held.
  const size_t before = __sanitizer_get_current_allocated_bytes();
  for (int i = 0; i < 10; ++i) {
    loaded.push_back(engine::Bundle::Load(file));
    for (const char* name : {"stored", "packed"}) EXPECT_EQ(loaded.back()->LoadBytes(name)->size(), 1'000u);
  }
  const size_t each = (__sanitizer_get_current_allocated_bytes() - before) / loaded.size();
  // Some 1.7 KiB; read through its descriptor, a bundle kept a stream and its buffer, 4.5 KiB more.
  EXPECT_LT(each, 3u << 10);
}

}  // namespace
