// The font bundles, made from installed packages.

#include <memory>
#include <stdexcept>

#include <hb-subset.h>
#include <iconv.h>

#include "pack/files.h"
#include "pack/run_tool.h"
#include "pack/steps.h"
#include "pack/strings.h"

namespace pack {
namespace {

constexpr const char* kNotoFolder = "/usr/share/fonts/opentype/noto";
constexpr unsigned kSimplifiedChineseFace = 2;

/// Latin, punctuation, currency signs, arrows, shapes, symbols, Chinese punctuation and full-width forms.
constexpr std::pair<char32_t, char32_t> kCommonRanges[] = {
    {0x20, 0x17F},    {0x2000, 0x206F}, {0x20A0, 0x20BF}, {0x2100, 0x21FF},
    {0x25A0, 0x27BF}, {0x3000, 0x303F}, {0xFF00, 0xFFEF}};
constexpr char32_t kLastOfBasicPlane = 0xFFFF;

template <auto Destroy, class T>
auto Own(T* object) {
  return std::unique_ptr<T, decltype(Destroy)>(object, Destroy);
}

/// The characters that every Chinese font keeps, so that players can type their names: GB2312 and the above.
class BaseCharacters {
 public:
  BaseCharacters() : encoder_(iconv_open("GB2312", "WCHAR_T")) {
    if (encoder_ == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv does not know GB2312");
  }
  ~BaseCharacters() { iconv_close(encoder_); }
  BaseCharacters(const BaseCharacters&) = delete;
  BaseCharacters& operator=(const BaseCharacters&) = delete;

  bool Contain(char32_t point) {
    for (const auto& [first, last] : kCommonRanges) {
      if (point >= first && point <= last) return true;
    }
    char encoded[4];
    char* in = reinterpret_cast<char*>(&point);
    char* out = encoded;
    size_t inLeft = sizeof point;
    size_t outLeft = sizeof encoded;
    return iconv(encoder_, &in, &inLeft, &out, &outLeft) == 0;
  }

 private:
  iconv_t encoder_;
};

/// Only these go into a font's cache key, so an ordinary new text cuts no font again.
std::set<uint32_t> RareCharacters(const Texts& texts) {
  BaseCharacters base;
  std::set<uint32_t> rare;
  for (const TextRow& row : texts.Rows()) {
    for (const char32_t point : DecodeUtf8(row.chinese + row.english).value_or(U"")) {
      if (!base.Contain(point)) rare.insert(point);
    }
  }
  return rare;
}

std::string Subset(const fs::path& file, const std::set<uint32_t>& rare) {
  const std::string font = ReadFile(file);
  const auto blob = Own<hb_blob_destroy>(
      hb_blob_create(font.data(), font.size(), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  const auto face = Own<hb_face_destroy>(hb_face_create(blob.get(), kSimplifiedChineseFace));
  const auto input = Own<hb_subset_input_destroy>(hb_subset_input_create_or_fail());
  if (!input) throw std::bad_alloc();

  hb_set_t* kept = hb_subset_input_unicode_set(input.get());
  BaseCharacters base;
  for (char32_t point = ' '; point <= kLastOfBasicPlane; ++point) {
    if (base.Contain(point)) hb_set_add(kept, point);
  }
  for (const uint32_t point : rare) hb_set_add(kept, point);
  // Other features would keep the glyphs of other regions and of vertical writing.
  hb_set_t* features = hb_subset_input_set(input.get(), HB_SUBSET_SETS_LAYOUT_FEATURE_TAG);
  hb_set_clear(features);
  hb_set_add(features, HB_TAG('k', 'e', 'r', 'n'));

  const auto subset = Own<hb_face_destroy>(hb_subset_or_fail(face.get(), input.get()));
  if (!subset) throw std::runtime_error("cannot cut down " + file.string());
  const auto result = Own<hb_blob_destroy>(hb_face_reference_blob(subset.get()));
  unsigned size = 0;
  const char* bytes = hb_blob_get_data(result.get(), &size);
  return {bytes, size};
}

void AddNoto(Job& job, std::string_view name, std::string_view weight, const std::set<uint32_t>& rare) {
  const fs::path file = fmt::format("{}/NotoSansCJK-{}.ttc", kNotoFolder, weight);
  const std::string inputs =
      fmt::format("noto 1 {} {} {}", weight, fs::file_size(file), fmt::join(rare, " "));
  const auto convert = [file, rare](const fs::path&) { return Subset(file, rare); };
  job.bundles.AddSingle(FontBundle(name), ".otf", Asset::Converted(inputs, convert), {file});
}

/// The font without these characters, so that they come from the next font of a style.
std::string Without(const std::string& font, std::u32string_view leftOut) {
  const auto blob = Own<hb_blob_destroy>(
      hb_blob_create(font.data(), font.size(), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  const auto face = Own<hb_face_destroy>(hb_face_create(blob.get(), 0));
  const auto input = Own<hb_subset_input_destroy>(hb_subset_input_create_or_fail());
  if (!input) throw std::bad_alloc();
  hb_set_t* kept = hb_subset_input_unicode_set(input.get());
  hb_face_collect_unicodes(face.get(), kept);
  for (const char32_t point : leftOut) hb_set_del(kept, point);
  hb_set_invert(hb_subset_input_set(input.get(), HB_SUBSET_SETS_LAYOUT_FEATURE_TAG));

  const auto subset = Own<hb_face_destroy>(hb_subset_or_fail(face.get(), input.get()));
  if (!subset) throw std::runtime_error("cannot leave characters out of a font");
  const auto result = Own<hb_blob_destroy>(hb_face_reference_blob(subset.get()));
  unsigned size = 0;
  const char* bytes = hb_blob_get_data(result.get(), &size);
  return {bytes, size};
}

void AddWebFont(Job& job, std::string_view name, std::string_view family, std::string_view style,
                std::u32string_view leftOut = U"") {
  const fs::path package = fs::absolute(job.options.packages) / "@fontsource" / family;
  const fs::path file = package / "files" / fmt::format("{}-{}-normal.woff2", family, style);
  const auto convert = [file, leftOut](const fs::path& scratch) {
    RunTool(scratch, {PELMORA_PYTHON, "-m", "fontTools.ttLib.woff2", "decompress", "-o", "font.ttf", file});
    const std::string font = ReadFile(scratch / "font.ttf");
    return leftOut.empty() ? font : Without(font, leftOut);
  };
  std::string inputs = "woff2 2";
  for (const char32_t point : leftOut) inputs += fmt::format(" {}", static_cast<uint32_t>(point));
  job.bundles.AddSingle(FontBundle(name), ".ttf", Asset::Converted(inputs + " " + ReadFile(file), convert),
                        {file});
}

}  // namespace

void PackFonts(Job& job) {
  const std::set<uint32_t> rare = RareCharacters(job.texts);
  AddNoto(job, "SourceHanSansCN_Regular", "Regular", rare);
  AddNoto(job, "SourceHanSansCN_Medium", "Regular", rare);  // fonts-noto-cjk has just the two weights
  AddNoto(job, "SourceHanSansCN_Bold", "Bold", rare);
  AddWebFont(job, "jdzytj", "zcool-kuaile", "chinese-simplified-400");
  // Fredoka's capital Q is an O whose tail turns inwards, and "QQ" reads as two alphas. Q comes from the
  // Chinese fonts, whose Latin letters are plainer.
  constexpr std::u32string_view kUnclearLetters = U"Q";
  AddWebFont(job, "Akrobat-Black", "fredoka", "latin-500", kUnclearLetters);
  AddWebFont(job, "NumFont", "fredoka", "latin-600", kUnclearLetters);
  AddWebFont(job, "ariblk", "fredoka", "latin-700", kUnclearLetters);
}

}  // namespace pack
