/*
 * Tracks each playing sound as a voice whose position moves with real time, and feeds the voice's
 * stream, if it has one, along the way. `Begin` adds voices, `Advance` moves and feeds them, and
 * `LateUpdate` removes those that are over and drained. Whether a voice is over depends on the
 * clock, not on the device.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"

namespace engine {
namespace {

constexpr float kLowestPitch = 0.01f;
constexpr float kHighestPitch = 3;

}  // namespace

void AudioSource::Play() {
  // Done before `Begin` can refuse, so without a clip this still ends the earlier sound.
  voices_.remove_if([](const Voice& voice) { return !voice.oneShot; });
  Begin(clip, false);
}

void AudioSource::PlayOneShot(AudioClipPtr sound) { Begin(std::move(sound), true); }
void AudioSource::Stop() { voices_.clear(); }
void AudioSource::Pause() { SetPaused(true); }
void AudioSource::Resume() { SetPaused(false); }

bool AudioSource::isPlaying() const {
  return std::ranges::any_of(voices_, [](const Voice& voice) { return !voice.paused && !voice.over; });
}

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

void AudioSource::LateUpdate() {
  for (Voice& voice : voices_) Advance(voice);
  // The device lags a little behind the clock, and may finish what it has begun.
  voices_.remove_if(
      [](const Voice& voice) { return voice.over && (!voice.stream || voice.stream->drained()); });
}

double AudioSource::NextWork() const {
  // The device is fed an eighth of a second at a time, and holds a second.
  constexpr double kFeedSeconds = 0.125;
  double next = INFINITY;
  for (const Voice& voice : voices_) {
    // A voice that is paused before its end asks for nothing, and neither does a loop without a
    // stream. The others give a real time: with 2 seconds left at pitch 2, a voice without a
    // stream is over in 1 second.
    if (voice.stream && !(voice.paused && !voice.over)) {
      next = std::min(next, voice.lastAdvanced + kFeedSeconds);
    } else if (!voice.paused && !voice.over && !(loop && !voice.oneShot)) {
      next = std::min(next, voice.lastAdvanced + (voice.length - voice.position) /
                                                     std::clamp(pitch, kLowestPitch, kHighestPitch));
    } else if (voice.over) {
      next = 0;
    }
  }
  return next;
}

void AudioSource::Begin(AudioClipPtr sound, bool oneShot) {
  if (!sound || sound->frames() == 0 || !activeAndEnabled()) return;
  Voice voice{.oneShot = oneShot, .length = sound->length(), .lastAdvanced = Clock::RealTime()};
  voice.stream = AudioStream::Open(std::move(sound));
  // It sounds from the late update on, so the caller may still set the fields.
  voices_.push_back(std::move(voice));
}

void AudioSource::Advance(Voice& voice) const {
  const AudioStream::Settings settings{.gain = mute ? 0 : Clamp01(volume),
                                       .pitch = std::clamp(pitch, kLowestPitch, kHighestPitch),
                                       .loop = loop && !voice.oneShot && !voice.over,
                                       .paused = voice.paused};
  const double now = Clock::RealTime();
  if (!voice.paused) voice.position += (now - voice.lastAdvanced) * settings.pitch;
  voice.lastAdvanced = now;
  // With a length of 2 seconds, 2.5 wraps to 0.5. The length is above 0, since `Begin` refuses
  // clips without frames.
  if (settings.loop) voice.position = std::fmod(voice.position, voice.length);
  voice.over = voice.position >= voice.length;
  if (voice.stream) voice.stream->Feed(settings);
}

void AudioSource::SetPaused(bool paused) {
  for (Voice& voice : voices_) {
    // Counts the time so far under the old state before the change, so a pause adds nothing to the
    // position.
    Advance(voice);
    voice.paused = paused;
  }
}

}  // namespace engine
