// Plays the game's music and sound effects by name, and keeps their volumes and mute flags between runs.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/prelude.h"

/// The names of the common sound effects.
class AudioSoundConstantUtils {
 public:
  static constexpr const char* COMMON_BTN = "";
  static constexpr const char* bgm3 = "bgm3";
  static constexpr const char* takePhotoClick = "TakePhotoClick";
  static constexpr const char* defeatedClick = "DefeatedClick";
  static constexpr const char* redErrorClick = "RedErrorClick";
  static constexpr const char* passClick = "PassClick";
  static constexpr const char* goldClick = "GoldClick";
  static constexpr const char* showGraph = "ShowGraph";
  static constexpr const char* gameClick = "GameClick";
  static constexpr const char* starLv = "StarLv";
  static constexpr const char* Stamp = "Stamp";
};

namespace ThirdParty::REVOviduruvo::Manager {

/// A clip is looked for under `directoryPath`, then among the common resources, and cached by name alone.
class AudioManager : public Component {
 public:
  using AudioSource = engine::AudioSource;
  enum class SoundType : uint8_t { Music, Sound };
  enum class MusicSourceMode : uint8_t { Stream, LocalFile };

  static AudioManager& Instance();

  /// A one-shot on the shared source, unless the player has switched sound off.
  void PlaySound(const std::string& soundName, const std::string& directoryPath = "", bool isLoop = false);
  /// Plays on a source of the sound's own, whatever the player's switch says. A loop with a `playTime`
  /// stops after that many seconds.
  Ref<AudioSource> PlayTempSound(const std::string& soundName, const std::string& directoryPath = "",
                                 bool isLoop = false, float pitch = 1, float playTime = 0);
  /// A sound of the game's own, on a source of its own, heard only while the player's sound switch is on:
  /// null when it is off.
  Ref<AudioSource> PlayEffect(const std::string& soundName);
  void StopTargetTempSound(const std::string& name);
  /// Drops the temporary sources and their clips.
  void ClearAllTempAudio();

  /// Loops it.
  AudioClipPtr PlayMusic(const std::string& musicName, const std::string& directoryPath = "");
  /// Plays those that exist one after another, until other music is played or the music is stopped.
  void PlayMusicList(std::vector<std::string> names, std::string directoryPath = "");
  void StopMusic();
  void PauseMusic() { musicSource_->Pause(); }
  void ResumeMusic() { musicSource_->Resume(); }

  /// These two only check that the clip exists; the second gives its name if so.
  void PlayMusicInBackground(const std::string& musicName, bool isLoop, const std::string& directoryPath,
                             MusicSourceMode srcMode);
  std::string ReadyForMusicInBackround(const std::string& musicName, const std::string& directoryPath);

  bool IsPlayingSound() const { return soundSource_->isPlaying(); }
  bool IsPlayingMusic() const { return musicSource_->isPlaying(); }

  float soundVolume() const;
  float musicVolume() const;
  void SetSoundVolume(float volume);
  void SetMusicVolume(float volume);
  bool GetSoundMute() const;
  /// Music is muted until it is first unmuted.
  bool GetMusicMute() const;
  void SetSoundMute(bool isMute);
  void SetMusicMute(bool isMute);
  void SetAudioMute(bool isMute);

 private:
  void Init();
  AudioClipPtr GetAudioByType(const std::string& soundName, const std::string& directoryPath, SoundType type);
  Ref<AudioSource> FindTempSource(const std::string& name) const;
  Routine StopAfter(Ref<AudioSource> source, float seconds);
  Routine PlayInTurn(std::vector<std::string> names, std::string directoryPath);
  void StartMusic(AudioClipPtr clip, bool loop);

  Ref<AudioSource> soundSource_, musicSource_;
  Ref<SceneObject> tempAudioParent_;
  std::map<std::string, AudioClipPtr> soundClipDict_, musicClipDict_;  ///< Null for a clip that is missing.
  std::map<std::string, RoutineHandle> timedStops_;
  RoutineHandle musicList_;
};

}  // namespace ThirdParty::REVOviduruvo::Manager

using ThirdParty::REVOviduruvo::Manager::AudioManager;
