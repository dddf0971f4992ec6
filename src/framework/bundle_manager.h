// Finds resources by their relative path, in any case: a downloaded bundle first, then the packaged one.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/prelude.h"
#include "util/global_variable_utils.h"
#include "util/json_extension.h"

namespace ThirdParty::REVOviduruvo::Manager {

using TextAsset = std::optional<std::string>;
/// An asset's bytes where they lie in its bundle's mapped file, when the bundle stores them as they are.
using FileAsset = std::unique_ptr<engine::ByteReader>;

/// What is missing gives nothing. So does what is damaged, with an error in the log that names the file.
/// A bundle is unloaded by letting go of it.
class BundleManager : public Component {
  static constexpr const char* kCommon = GlobalVariableUtils::CommonResourcesFolderName;

 public:
  static BundleManager& Instance();

  /// The asset named after the last element of the path. `T` is `TextAsset`, `FileAsset`, `SpritePtr` or
  /// `AudioClipPtr`.
  template <class T>
  T GetBundleFile(const std::string& relativePath) const;
  BundlePtr GetBundle(const std::string& bundlePath) const;

  BundlePtr GetSpriteBundle(const std::string& filePath, const std::string& directoryPath = kCommon) const;
  SpritePtr GetSprite(const std::string& spriteName, const BundlePtr& spriteBundle) const;
  std::vector<SpritePtr> GetSprites(const BundlePtr& spriteBundle) const;
  /// Those named `key`, or `key` + "_" + a frame number, in the order of their numbers.
  std::vector<SpritePtr> GetAnimationSprites(const std::string& key,
                                             const std::vector<SpritePtr>& allAnimationSprites) const;

  /// `soundType` is "Music" or "Sound". What `directoryPath` lacks is looked for among the common resources.
  AudioClipPtr GetAudioClip(const std::string& soundName, const std::string& soundType,
                            const std::string& directoryPath = kCommon) const;

  /// A copy of a template, as the last child of `parent` or at the top of the scene.
  Ref<SceneObject> GetGameObjectByUI(const std::string& path, const Ref<SceneObject>& parent = nullptr) const;
  /// The same for a template below "Prefab".
  Ref<SceneObject> GetGameObject(const std::string& name, const std::string& directoryPath,
                                 const Ref<SceneObject>& parent = nullptr) const;

  TextAsset GetCommonJson(const std::string& jsonName, const std::string& directoryPath = kCommon) const;
  TextAsset GetCommonChildJson(const std::string& jsonName, const std::string& childUrl,
                               const std::string& directoryPath = kCommon) const;
  /// Null when the table is missing or empty. Throws `engine::AssetError` when it is not JSON.
  Json GetCommonJsonData(const std::string& jsonName, const std::string& directoryPath = kCommon) const;
  /// The same, with the table's file, for a reader that keeps views of its texts in place of copies. The
  /// file is null when the table is.
  std::pair<Json, FileAsset> GetCommonJsonFile(const std::string& jsonName,
                                               const std::string& directoryPath = kCommon) const;

  /// The bundle files that could not be read, as the manifest names them. They are kept from one run to the
  /// next, until a sound copy has been downloaded, so that the resource check fetches them again.
  static std::set<std::string> DamagedBundles();
  static void ForgetDamage(const std::string& file);
  /// The bundle files that the manifest lists: one of them that is found nowhere is damaged.
  static void ExpectFiles(std::set<std::string> files);
  /// For a reader that finds what it took from the bundle at this resource path unreadable.
  static void ReportDamage(const std::string& relativePath);
  /// Raised with the file the first time that it is found damaged in a run.
  Event<const std::string&> damaged;
  /// The files found damaged in this run.
  static const std::set<std::string>& DamagedThisRun();
};

}  // namespace ThirdParty::REVOviduruvo::Manager

using ThirdParty::REVOviduruvo::Manager::BundleManager, ThirdParty::REVOviduruvo::Manager::TextAsset;
using ThirdParty::REVOviduruvo::Manager::FileAsset;
