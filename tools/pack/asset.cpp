#include "pack/asset.h"

#include "pack/digest.h"
#include "pack/files.h"

namespace pack {

Asset Asset::FromBytes(std::string bytes) {
  Asset asset;
  asset.key_ = Sha256(bytes);
  asset.bytes_ = std::move(bytes);
  return asset;
}

Asset Asset::Converted(std::string_view inputs, Conversion convert) {
  Asset asset;
  asset.key_ = "made-" + Sha256(inputs);
  asset.convert_ = std::move(convert);
  return asset;
}

bool Asset::NeedsConverting(const fs::path& cache) const { return convert_ && !fs::exists(cache / key_); }

std::string Asset::Bytes(const fs::path& cache) const {
  if (!convert_) return bytes_;
  if (!NeedsConverting(cache)) return ReadFile(cache / key_);

  // A result enters the cache whole, by a rename; of two packers that race, either may win.
  const ScratchFolder scratch(cache);
  std::string bytes = convert_(scratch.Path());
  WriteFile(scratch.Path() / key_, bytes);
  fs::rename(scratch.Path() / key_, cache / key_);
  return bytes;
}

}  // namespace pack
