/*
 * Writes zip files with libzip and checks how engine bundles read them: whole or by pieces, under
 * the right asset names, with little memory held, and with an error that names the file when it is
 * damaged. Each test writes its bundle to the temporary folder and loads it by path. Entries are
 * asked for without their last extension, so packed.ttf and stored.ttf answer to "packed" and
 * "stored". For the damage, the bytes of a sound bundle are read back, changed at offsets found by
 * the records' signatures, and written to another file to load.
 */
#include "engine/assets/bundle.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <sanitizer/allocator_interface.h>
#include <zip.h>

#include "engine/assets/picture.h"

namespace {

using testing::HasSubstr;
using testing::ThrowsMessage;

// Takes the running test's name into the path, so it must be called from within a test: outside
// one, there is no current test info to ask.
std::filesystem::path TestFile(const char* file) {
  return std::filesystem::path(::testing::TempDir()) /
         (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + file);
}

/// Writes a bundle of these entries, listed in this order, each stored or packed.
std::filesystem::path WriteEntries(const std::vector<std::pair<std::string, std::string>>& entries,
                                   zip_int32_t method = ZIP_CM_STORE, const char* file = "entries") {
  const std::filesystem::path path = TestFile(file);
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
  for (const auto& [name, bytes] : entries) {
    // The last 0 leaves the bytes with the caller, and libzip reads them only when the archive is
    // closed, so the entries must live until then.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(zip, name.c_str(), source, 0);
    zip_set_file_compression(zip, zip_uint64_t(index), method, 0);
  }
  // The file is written here and not before, so a failure to add or pack an entry may show only in
  // this result.
  EXPECT_EQ(zip_close(zip), 0);
  return path;
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Overwrite(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Writes the number's low bytes over those at the offset, lowest first, as zip records keep them:
// 3'001 in 4 bytes is B9 0B 00 00. The string must already reach that far, as nothing is appended.
void PutNumber(std::string& bytes, size_t at, uint32_t number, int count) {
  for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(number >> (8 * i));
}

/// Writes a bundle of two entries with the same bytes: one compressed, one stored as it is after it, and a
/// comment at the end. Its file is named after the test, since the tests run side by side.
std::filesystem::path WriteBundle(const std::string& bytes, const char* file = "bundle") {
  const auto path = TestFile(file);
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
  // The seed is fixed, so the bytes and the reads below are the same in each run. Random bytes
  // make a read from a wrong offset show, which a repeated letter would hide.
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
    // The first round goes through the chosen reads, each of the other 199 through one random
    // read.
    for (int again = 0; again < 200; ++again) {
      const size_t offset = random() % bytes.size();
      // The offset is below the size, so the divisor is at least 1. The read then ends short of
      // the last byte, which the chosen reads reach instead.
      const std::pair read{offset, random() % std::min<size_t>(40'000, bytes.size() - offset)};
      for (const auto& [at, count] : again == 0 ? reads : std::vector{read}) {
        std::string got(count, '\0');
        ASSERT_TRUE(reader->Read(at, std::as_writable_bytes(std::span(got)))) << at << " + " << count;
        ASSERT_EQ(got, bytes.substr(at, count)) << at << " + " << count;
      }
    }
    std::string beyond(8, '\0');
    // The first read starts inside the entry and ends 4 bytes past it. The second wants no bytes
    // but starts past the end, and is refused all the same, while the empty read inside the entry
    // above succeeds.
    EXPECT_FALSE(reader->Read(bytes.size() - 4, std::as_writable_bytes(std::span(beyond))));
    EXPECT_FALSE(reader->Read(bytes.size() + 1, {}));
  }
  EXPECT_EQ(bundle->OpenBytes("missing"), nullptr);
}

TEST(Bundle, ALoadedBundleReadsItsOwnBytesWhenAnotherFileIsMovedOverItsName) {
  const std::filesystem::path file = WriteBundle(std::string(50'000, 'a'));
  const engine::BundlePtr bundle = engine::Bundle::Load(file);
  // On a POSIX system a rename over a file leaves the old bytes in being for whoever still has
  // them open or mapped. The two files differ in size and letter, so a mix of them would show.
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
  // The bytes loaded above were temporaries and are gone, so what is divided by ten is the bundles
  // and the vector that holds them.
  const size_t each = (__sanitizer_get_current_allocated_bytes() - before) / loaded.size();
  // Read through its descriptor, a bundle kept a stream and its buffer, 4.5 KiB more.
  EXPECT_LT(each, 1u << 10);

  // Its directory stays in the mapped file: a copy of each entry's name and record took some 280 bytes an
  // entry.
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < 400; ++i) entries.emplace_back(fmt::format("picture_{}.png", i), "");
  const std::filesystem::path large = WriteEntries(entries);
  const size_t beforeLarge = __sanitizer_get_current_allocated_bytes();
  const engine::BundlePtr bundle = engine::Bundle::Load(large);
  // This allows 8 bytes for each of the 400 entries and 512 beside them, 3'712 in all. The names
  // alone, of 13 to 15 letters, come to 5'890 bytes, so a copy of them would not fit.
  EXPECT_LT(__sanitizer_get_current_allocated_bytes() - beforeLarge, 400u * 8 + 512);
  // An entry without bytes gives an empty string, which differs from the nullopt of a name that is
  // not found.
  EXPECT_EQ(bundle->LoadBytes("picture_399"), "");
}

TEST(Bundle, FindsAnAssetByItsNameWithoutTheLastExtension) {
  const std::string picture = engine::Picture({2, 1}).EncodePng();
  // Three entries share the name "a" once their extension is dropped, and the slice is listed
  // before the picture.
  const engine::BundlePtr bundle = engine::Bundle::Load(WriteEntries({{"b.json", "b"},
                                                                      {"a-b.png", picture},
                                                                      {"a.slice", "1 2 3 4"},
                                                                      {"a.b.png", picture},
                                                                      {"a.png", picture},
                                                                      {"a.json", "listed after a.png"},
                                                                      {"plain", "plain"},
                                                                      {"c.slice", "1 1 1 1"}}));
  // The case of the letters does not matter. "a" is the picture, neither the slice before it nor
  // the JSON after it; "c" has nothing but a slice, so it is not found. Only the last extension is
  // dropped from an entry, so "a.b" finds a.b.png, and none from the name asked for, so "a.png"
  // finds nothing.
  const std::vector<std::pair<const char*, std::optional<std::string>>> cases{
      {"a", picture}, {"A", picture},          {"a.b", picture},    {"a-b", picture},   {"plain", "plain"},
      {"B", "b"},     {"a.png", std::nullopt}, {"c", std::nullopt}, {"", std::nullopt}, {"a.", std::nullopt}};
  for (const auto& [name, bytes] : cases) EXPECT_EQ(bundle->LoadBytes(name), bytes) << name;

  // In the order of the assets' names, not of their entries': "a-b.png" sorts before "a.png".
  std::vector<std::string> names;
  for (const engine::SpritePtr& sprite : bundle->LoadAllSprites()) names.push_back(sprite->name());
  EXPECT_THAT(names, testing::ElementsAre("a", "a-b", "a.b"));
  // The four numbers of a.slice reach the sprite of the same name as its border, the first of them
  // as the left one.
  EXPECT_EQ(bundle->LoadSprite("a")->border().left, 1);
}

/// A sound bundle of one packed entry and one stored, spoiled in one way.
struct Damage {
  const char* what;
  std::function<void(std::string& file)> spoil;
  /// Where it shows: loading the bundle, or reading an entry of it ("packed" or "stored").
  const char* read;
  const char* message;
};

TEST(Bundle, ADamagedBundleOrEntryIsRefusedWithTheFileNamed) {
  const std::string bytes(3'000, 'x');
  const std::string sound = Contents(WriteBundle(bytes));
  // The offsets of the records, found by their signatures: the directory's end, its entries, the entries'
  // own headers.
  const size_t end = sound.rfind("PK\5\6");
  // packed.ttf was added first, so the first record of each kind belongs to it and the second to
  // stored.ttf.
  const size_t firstListed = sound.find("PK\1\2"), secondListed = sound.find("PK\1\2", firstListed + 1);
  const size_t packedAt = sound.find("PK\3\4"), storedAt = sound.find("PK\3\4", packedAt + 1);
  ASSERT_NE(secondListed, std::string::npos);
  ASSERT_NE(storedAt, std::string::npos);
  // The offsets follow the zip layout. In the end record, 10 is the count of entries and 16 the
  // directory's place; in a listed entry, 8 is the flags, 10 the method, 24 the unpacked size, 42
  // the place of its own header and 46 the name. That header takes 30 bytes and the name 10, so 45
  // and 60 lie behind both. A replaced name must keep its length, as "packed" does for "stored".
  const std::vector<Damage> damages{
      {"cut short", [](std::string& file) { file.resize(file.size() / 2); }, "",
       "it is not a readable bundle"},
      {"no directory", [&](std::string& file) { file.replace(end, 4, "PKxx"); }, "", "not a readable bundle"},
      {"more entries counted than listed", [&](std::string& file) { PutNumber(file, end + 10, 3, 2); }, "",
       "not a readable bundle"},
      {"the directory misplaced", [&](std::string& file) { PutNumber(file, end + 16, end - 40, 4); }, "",
       "not a readable bundle"},
      {"a name listed twice", [&](std::string& file) { file.replace(secondListed + 46, 6, "packed"); }, "",
       "not a readable bundle"},
      {"a header past the end",
       [&](std::string& file) { PutNumber(file, firstListed + 42, uint32_t(file.size()), 4); }, "packed",
       "packed.ttf is damaged"},
      {"no header where listed", [&](std::string& file) { file[storedAt] = 'Q'; }, "stored",
       "stored.ttf is damaged"},
      {"stored bytes that the checksum refuses", [&](std::string& file) { file[storedAt + 60] ^= 1; },
       "stored", "stored.ttf is damaged"},
      {"packed bytes spoiled", [&](std::string& file) { file[packedAt + 45] ^= 0x55; }, "packed",
       "packed.ttf is damaged"},
      {"more bytes counted than packed",
       [&](std::string& file) { PutNumber(file, firstListed + 24, 3'001, 4); }, "packed",
       "packed.ttf is damaged"},
      {"fewer bytes counted than packed",
       [&](std::string& file) { PutNumber(file, firstListed + 24, 2'999, 4); }, "packed",
       "packed.ttf is damaged"},
      {"packed in a way not read", [&](std::string& file) { PutNumber(file, firstListed + 10, 12, 2); },
       "packed", "packed.ttf is damaged"},
      {"encrypted", [&](std::string& file) { PutNumber(file, secondListed + 8, 1, 2); }, "stored",
       "stored.ttf is damaged"},
  };
  const std::filesystem::path file = TestFile("damaged");
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    // Each damage is done to a fresh copy, so that none adds to the one before.
    std::string spoiled = sound;
    damage.spoil(spoiled);
    Overwrite(file, spoiled);
    // Each matcher below calls this once, so it loads the file anew each time and keeps nothing
    // between the calls.
    const auto read = [&] {
      const engine::BundlePtr bundle = engine::Bundle::Load(file);
      if (*damage.read) bundle->LoadBytes(damage.read);
    };
    EXPECT_THAT(read, ThrowsMessage<engine::AssetError>(HasSubstr(file.string() + ": "))) << damage.message;
    EXPECT_THAT(read, ThrowsMessage<engine::AssetError>(HasSubstr(damage.message)));
    if (*damage.read) {
      // The other entry still reads.
      const char* other = damage.read == std::string_view("packed") ? "stored" : "packed";
      EXPECT_EQ(engine::Bundle::Load(file)->LoadBytes(other), bytes);
    }
  }
}

}  // namespace
