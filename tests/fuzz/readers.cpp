/*
 * Gives each kind of outside bytes a function that reads them, and a map that finds the function
 * by name. Most go further than parsing, to samples, pixels, layout or writing back, so that
 * damage which the parser lets through can still show. A documented error is caught as a refusal.
 * Anything else escapes to the caller as a finding, including the logic_error thrown here when a
 * rule is broken.
 */
#include "fuzz/readers.h"

#include <fstream>

#include "app/manifest.h"
#include "engine/audio/audio_clip.h"
#include "protocol/base64.h"
#include "protocol/envelope.pb.h"
#include "protocol/envelopes.h"
#include "protocol/frames.h"
#include "protocol/protobuf_serilizer.h"
#include "puzzle/rules/checker_data.h"
#include "support/packed_assets.h"
#include "util/audio_utils.h"

namespace {

using protocol::ProtobufSerilizer;

void ReadEnvelope(const std::string& bytes) {
  protocol::DecodeBase64(bytes);
  ProtobufSerilizer::DeSerialize<protocol::Msg_C2S>(bytes);
  if (const auto reply = ProtobufSerilizer::DeSerialize<protocol::Msg_S2C>(bytes)) {
    protocol::HasBody(*reply);
    ProtobufSerilizer::Serialize(*reply);
  }
}

/// However the bytes are split, the same frames must come out.
void ReadFrames(const std::string& bytes) {
  // Frames are drained after every piece, so the reader must keep an unfinished frame until the
  // rest of it arrives.
  const auto framesOf = [&](size_t pieceLength) {
    protocol::FrameReader reader;
    std::vector<std::string> frames;
    for (size_t at = 0; at < bytes.size(); at += pieceLength) {
      reader.Append(std::string_view(bytes).substr(at, pieceLength));
      while (const auto frame = reader.Next()) frames.push_back(*frame);
    }
    return frames;
  };
  // The piece length, 1 to 7, comes from the input itself, so a case always replays alike: 20
  // bytes go in pieces of 20 % 7 + 1 = 7, and then whole. Empty input gives a length of 0, but
  // then the loop never runs.
  if (framesOf(bytes.size() % 7 + 1) != framesOf(bytes.size()))
    throw std::logic_error("the split changed the frames");
}

void ReadManifest(const std::string& bytes) {
  for (const Manifest::Entry& entry : Manifest::Parse(bytes).value_or(Manifest()).files) {
    // The path is normalised before the check, so "a/../b" passes as /bundles/b while "../x"
    // becomes /x and is reported. An absolute name such as /x replaces the base in the join and is
    // reported too.
    const auto path = (std::filesystem::path("/bundles") / entry.file).lexically_normal();
    if (!path.string().starts_with("/bundles/")) throw std::logic_error(entry.file + " leaves the folder");
  }
}

void ReadMap(const std::string& bytes) try {
  puzzle::LoadMaps({{std::string("map")}}, [&](const std::string&) { return bytes; }, /*isUseAutoTag=*/true);
} catch (const puzzle::MapError&) {  // NOLINT(bugprone-empty-catch): a refusal is a right answer
}

void ReadBundle(const std::string& bytes) try {
  const auto file = engine::Engine::Current().dataFolder() / "bundle";
  // The unnamed stream closes at the end of this statement, so the bytes are written out before
  // Load opens the file.
  std::ofstream(file, std::ios::binary) << bytes;
  const BundlePtr bundle = engine::Bundle::Load(file);
  bundle->LoadBytes("table");
  for (const SpritePtr& sprite : bundle->LoadAllSprites()) {
    // A few bytes can claim a huge picture, so pixels are asked for only below a million: 1000 by
    // 1000 is already skipped.
    if (sprite->size().x * sprite->size().y < 1e6f) sprite->Pixels();
  }
} catch (const engine::AssetError&) {  // NOLINT(bugprone-empty-catch): a refusal is a right answer
}

/// It is also laid out and painted, for that is where odd numbers do their harm.
void ReadTemplate(const std::string& bytes) try {
  const Ref<SceneObject> root = Shared<PackedAssets>().Build(bytes);
  engine::Engine::Current().Step();
  Screen::BuildDrawList();
  // Otherwise the objects of each input would stay in the engine and be laid out again with the
  // next.
  if (root) root->DestroyNow();
} catch (const engine::TemplateError&) {  // NOLINT(bugprone-empty-catch): a refusal is a right answer
}

void ReadWav(const std::string& bytes) try {
  if (const AudioClipPtr clip = engine::AudioClip::FromFileBytes("clip", bytes)) clip->Samples();
  AudioUtils::ToAudioClip(bytes, 0, "clip");
} catch (const std::invalid_argument&) {  // NOLINT(bugprone-empty-catch): a refusal is a right answer
}

}  // namespace

const std::map<std::string, ByteReader>& ByteReaders() {
  static const std::map<std::string, ByteReader> kReaders{{"envelope", ReadEnvelope},
                                                          {"frames", ReadFrames},
                                                          {"manifest", ReadManifest},
                                                          {"map", ReadMap},
                                                          {"bundle", ReadBundle},
                                                          {"template", ReadTemplate},
                                                          {"wav", ReadWav}};
  return kReaders;
}
