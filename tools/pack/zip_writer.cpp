#include "pack/zip_writer.h"

#include <memory>
#include <stdexcept>

#include <zip.h>

#include "pack/files.h"

namespace pack {

std::string MakeZip(const std::map<std::string, std::string>& entries) {
  // libzip writes no file for an empty archive, which is just the 22 bytes of the end record.
  if (entries.empty()) return "PK\5\6" + std::string(18, '\0');

  const ScratchFolder scratch;
  const fs::path file = scratch.Path() / "bundle.zip";
  std::unique_ptr<zip_t, decltype(&zip_discard)> zip(zip_open(file.c_str(), ZIP_CREATE, nullptr),
                                                     zip_discard);
  if (!zip) throw std::runtime_error("cannot create " + file.string());
  const auto check = [&](bool succeeded) {
    if (!succeeded) throw std::runtime_error(fmt::format("cannot make a zip: {}", zip_strerror(zip.get())));
  };

  constexpr zip_uint16_t kFirstOfJanuary1980 = 1 << 5 | 1;
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(zip.get(), bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(zip.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) zip_source_free(source);
    check(index >= 0 && zip_set_file_compression(zip.get(), index, ZIP_CM_STORE, 0) == 0 &&
          zip_file_set_dostime(zip.get(), index, 0, kFirstOfJanuary1980, 0) == 0);
  }
  check(zip_close(zip.get()) == 0);
  std::ignore = zip.release();  // closing has freed it
  return ReadFile(file);
}

}  // namespace pack
