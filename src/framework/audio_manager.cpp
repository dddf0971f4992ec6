/*
 * Plays sound effects and music by clip name and mirrors the stored volume and mute settings onto
 * the live sources. Play calls get their clip through GetAudioByType, which asks BundleManager and
 * keeps the answer in one cache for music and one for sounds. Temporary sounds each get a child
 * object named after the sound, and that name also keys their cached clip and their timed stop.
 * Music has a single source, driven either by one looping clip or by the PlayInTurn routine, so
 * whatever takes the source over must stop the routine first.
 */
#include "framework/audio_manager.h"

#include "engine/storage/settings_store.h"
#include "framework/bundle_manager.h"
#include "util/app_hooks.h"
#include "util/persistent_component.h"

namespace {

using engine::AudioSource, engine::SettingsStore;

constexpr const char* soundVolumePrefKey = "soundVolume";
constexpr const char* musicVolumePrefKey = "musicVolume";
constexpr const char* soundMutePrefKey = "soundMute";
constexpr const char* musicMutePrefKey = "musicMute";

}  // namespace

AudioManager& AudioManager::Instance() {
  return PersistentComponent("ThirdParty.REVOviduruvo.Manager.AudioManager", &AudioManager::Init);
}

// Creates the sources and the parent object that the other methods dereference without a check, so
// it has to run before them.
void AudioManager::Init() {
  musicSource_ = SceneObject::Create("BackgroundMusic", object())->Add<AudioSource>();
  musicSource_->mute = GetMusicMute();
  musicSource_->volume = musicVolume();
  tempAudioParent_ = SceneObject::Create("AudioParent", object());
  soundSource_ = object().Add<AudioSource>();
  soundSource_->mute = GetSoundMute();
  soundSource_->volume = soundVolume();
}

AudioClipPtr AudioManager::GetAudioByType(const std::string& soundName, const std::string& directoryPath,
                                          SoundType type) {
  const bool isMusic = type == SoundType::Music;
  auto& cache = isMusic ? musicClipDict_ : soundClipDict_;
  // A null entry counts as found, so a missing clip costs one bundle search and not one for each
  // play.
  if (const auto known = cache.find(soundName); known != cache.end()) return known->second;
  // The right side is evaluated before the entry is created, so a lookup that throws leaves
  // nothing in the cache.
  return cache[soundName] =
             BundleManager::Instance().GetAudioClip(soundName, isMusic ? "Music" : "Sound", directoryPath);
}

void AudioManager::PlaySound(const std::string& soundName, const std::string& directoryPath,
                             bool isLoop) try {
  if (!AppHooks::Current().isAudioOn()) return;
  const AudioClipPtr clip = GetAudioByType(soundName, directoryPath, SoundType::Sound);
  if (!clip) return LogUtils::Log("要播放的音效文件不存在：" + soundName);
  soundSource_->clip = clip;
  soundSource_->loop = isLoop;
  soundSource_->PlayOneShot(clip);
} catch (const std::exception&) {
  LogUtils::LogError("播放音效失败：" + soundName);
}

Ref<AudioSource> AudioManager::PlayTempSound(const std::string& soundName, const std::string& directoryPath,
                                             bool isLoop, float pitch, float playTime) try {
  if (soundName.empty()) return nullptr;
  // Without a directory the sound is looked for under the current page's folder, whereas PlaySound
  // passes an empty path on as it is.
  const std::string folder = directoryPath.empty() ? AppHooks::Current().currentPageName() : directoryPath;
  // A sound that has played before reuses its source, so one name has one source. The settings
  // below are then written again, since the earlier play may have used others and the stored
  // volume may have changed.
  Ref<AudioSource> source = FindTempSource(soundName);
  if (!source) source = SceneObject::Create(soundName, tempAudioParent_)->Add<AudioSource>();
  source->clip = GetAudioByType(soundName, folder, SoundType::Sound);
  source->loop = isLoop;
  source->pitch = pitch;
  source->volume = soundVolume();
  source->mute = GetSoundMute();
  source->Play();

  timedStops_[soundName].Stop();  // An earlier play's time limit is not this one's.
  // A playTime of 0 means no limit, and a sound that doesn't loop ignores it. A loop started with
  // 5 and started again 3 seconds later stops 8 seconds after the first start, because the first
  // timer was stopped above.
  if (isLoop && playTime != 0) timedStops_[soundName] = StartRoutine(StopAfter(source, playTime));
  return source;
} catch (const std::exception&) {
  LogUtils::LogError("播放音效失败：" + soundName);
  return nullptr;
}

Ref<AudioSource> AudioManager::PlayEffect(const std::string& soundName) {
  return AppHooks::Current().isAudioOn() ? PlayTempSound(soundName) : nullptr;
}

Ref<AudioSource> AudioManager::FindTempSource(const std::string& name) const {
  const Ref<SceneObject> child = tempAudioParent_->Find(name);
  return child ? child->Get<AudioSource>() : nullptr;
}

Routine AudioManager::StopAfter(Ref<AudioSource> source, float seconds) {
  co_yield Wait::RealSeconds(seconds);
  // ClearAllTempAudio may have destroyed the source during the wait, as it doesn't stop the
  // timers.
  if (source) source->Stop();
}

void AudioManager::StopTargetTempSound(const std::string& name) {
  if (const Ref<AudioSource> source = FindTempSource(name)) source->Stop();
}

void AudioManager::ClearAllTempAudio() {
  // The children's names are the cache keys, so the clips must be dropped before the children are
  // destroyed. Clips that have no child of their name, such as those played by PlaySound alone,
  // stay cached.
  for (const Ref<SceneObject>& child : tempAudioParent_->children()) soundClipDict_.erase(child->name());
  tempAudioParent_->DestroyChildrenNow();
}

AudioClipPtr AudioManager::PlayMusic(const std::string& musicName, const std::string& directoryPath) try {
  engine::LogInfo("尝试播放");
  AudioClipPtr clip = GetAudioByType(musicName, directoryPath, SoundType::Music);
  if (!clip) {
    engine::LogInfo("要播放的音乐文件不存在：" + musicName);
    return nullptr;
  }
  // Stopped only once the clip is known to exist, so a missing clip leaves the current music or
  // list running. If the list were left running, its next step would replace this clip.
  musicList_.Stop();
  StartMusic(clip, true);
  engine::LogInfo("播放");
  return clip;
} catch (const std::exception&) {
  engine::LogError("播放音乐失败：" + musicName);
  return nullptr;
}

void AudioManager::PlayMusicList(std::vector<std::string> names, std::string directoryPath) {
  musicList_.Stop();
  musicList_ = StartRoutine(PlayInTurn(std::move(names), std::move(directoryPath)));
}

// The parameters are taken by value because the routine outlives the call that starts it, and
// references could dangle after the first wait.
Routine AudioManager::PlayInTurn(std::vector<std::string> names, std::string directoryPath) {
  // Reads the flag and clears it in one step, so another round starts only if the last one played
  // something. With two names that are both missing, the first round leaves the flag false and the
  // routine ends, where a plain endless loop would spin without ever yielding.
  for (bool anyPlayed = true; std::exchange(anyPlayed, false);) {
    for (const std::string& name : names) {
      const AudioClipPtr clip = GetAudioByType(name, directoryPath, SoundType::Music);
      if (!clip) continue;
      anyPlayed = true;
      StartMusic(clip, false);
      co_yield Wait::RealSeconds(clip->length());
    }
  }
}

// Leaves musicList_ alone because PlayInTurn calls it from within that very routine. Other callers
// stop the list themselves.
void AudioManager::StartMusic(AudioClipPtr clip, bool loop) {
  musicSource_->clip = std::move(clip);
  musicSource_->loop = loop;
  musicSource_->Play();
}

void AudioManager::StopMusic() {
  // Without this the list would start its next clip when the current wait ends.
  musicList_.Stop();
  musicSource_->Stop();
}

void AudioManager::PlayMusicInBackground(const std::string& musicName, bool isLoop,
                                         const std::string& directoryPath, MusicSourceMode srcMode) {
  if (musicName.empty()) return LogUtils::Log("播放音乐名不可为空：" + musicName);
  if (srcMode == MusicSourceMode::LocalFile) ReadyForMusicInBackround(musicName, directoryPath);
}

std::string AudioManager::ReadyForMusicInBackround(const std::string& musicName,
                                                   const std::string& directoryPath) {
  if (GetAudioByType(musicName, directoryPath, SoundType::Sound)) return musicName;
  LogUtils::Log("要播放的音乐文件不存在：" + musicName);
  return "";
}

float AudioManager::soundVolume() const { return SettingsStore::GetFloat(soundVolumePrefKey, 1); }
float AudioManager::musicVolume() const { return SettingsStore::GetFloat(musicVolumePrefKey, 1); }
// Mute flags are stored as integers, and any value but 1 reads as not muted. The second argument
// is what holds until a flag is first stored.
bool AudioManager::GetSoundMute() const { return SettingsStore::GetInt(soundMutePrefKey, 0) == 1; }
bool AudioManager::GetMusicMute() const { return SettingsStore::GetInt(musicMutePrefKey, 1) == 1; }

void AudioManager::SetSoundVolume(float volume) {
  SettingsStore::SetFloat(soundVolumePrefKey, volume);
  soundSource_->volume = volume;
}

void AudioManager::SetMusicVolume(float volume) {
  SettingsStore::SetFloat(musicVolumePrefKey, volume);
  musicSource_->volume = volume;
}

void AudioManager::SetSoundMute(bool isMute) {
  SettingsStore::SetInt(soundMutePrefKey, isMute);
  soundSource_->mute = isMute;
  // Each temporary source has a mute flag of its own. Those created later read the stored flag in
  // PlayTempSound.
  for (const Ref<AudioSource>& source : tempAudioParent_->GetAllInChildren<AudioSource>())
    source->mute = isMute;
}

void AudioManager::SetMusicMute(bool isMute) {
  SettingsStore::SetInt(musicMutePrefKey, isMute);
  musicSource_->mute = isMute;
}

void AudioManager::SetAudioMute(bool isMute) {
  SetSoundMute(isMute);
  SetMusicMute(isMute);
}
