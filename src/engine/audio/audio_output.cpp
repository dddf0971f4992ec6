/*
 * Plays clips through OpenAL by keeping a short queue of decoded buffers on one source per stream.
 * `AudioStream::Open` opens the shared device on first need; a `Feed` that is not paused then
 * removes the buffers that were played, decodes new ones and starts the source if it is not
 * sounding. `queued_` follows the source's queue and `ended_` records that the reader has run out;
 * together they tell when a stream is drained. `AudioLoopback` puts a device that renders into
 * memory in the same shared `Output`.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {

// A second of sound lies ready, so a slow frame is not heard; no frame decodes more than a quarter of it.
constexpr int kPiecesPerSecond = 8;
constexpr int kMaxQueuedPieces = 8;
constexpr int kMaxPiecesPerFeed = 2;
constexpr int kMaxFrequency = 192000;

class Output {
 public:
  ~Output() {
    if (context_) {
      // A context must not be current when it is destroyed, and the device can be closed only
      // after its contexts are gone.
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
  }

  /// Opens the device on first use.
  bool Available() {
    if (!tried_ && !Engine::Current().headless()) Use(alcOpenDevice(nullptr), nullptr);
    return context_ != nullptr;
  }

  void Use(ALCdevice* device, const ALCint* attributes) {
    // Set even when opening fails, so that `Available` does not try again for each sound, nor
    // replace a loopback device.
    tried_ = true;
    device_ = device;
    if (device_) context_ = alcCreateContext(device_, attributes);
    if (context_) {
      alcMakeContextCurrent(context_);
    } else {
      LogWarning("there is no sound device, so the game is silent");
    }
  }

  ALCdevice* device() const { return device_; }

 private:
  bool tried_ = false;
  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
};

ALint Ask(ALuint source, ALenum property) {
  ALint value = 0;
  alGetSourcei(source, property, &value);
  return value;
}

}  // namespace

std::unique_ptr<AudioStream> AudioStream::Open(AudioClipPtr clip) {
  if (clip->channels() > 2 || clip->frequency() > kMaxFrequency || !Shared<Output>().Available())
    return nullptr;
  ALuint source = 0;
  alGenSources(1, &source);
  return source ? std::make_unique<AudioStream>(std::move(clip), source) : nullptr;
}

AudioStream::AudioStream(AudioClipPtr clip, unsigned source)
    : clip_(std::move(clip)), reader_(clip_->OpenReader()), source_(source) {}

AudioStream::~AudioStream() {
  alSourcePlay(source_);  // Only a source that has played can be stopped, which gives back its whole queue.
  alSourceStop(source_);
  DropPlayedPieces();
  alDeleteSources(1, &source_);
}

void AudioStream::Feed(const Settings& settings) {
  alSourcef(source_, AL_GAIN, settings.gain);
  alSourcef(source_, AL_PITCH, settings.pitch);
  if (settings.paused) return alSourcePause(source_);

  // Asked before the queue is cleared: restarting a source that ran dry after that would repeat a piece.
  const bool sounding = Ask(source_, AL_SOURCE_STATE) == AL_PLAYING;
  DropPlayedPieces();
  for (int i = 0; i < kMaxPiecesPerFeed && queued_ < kMaxQueuedPieces && !ended_; ++i)
    QueuePiece(settings.loop);
  if (!sounding && queued_ > 0) alSourcePlay(source_);
}

void AudioStream::DropPlayedPieces() {
  for (ALint played = Ask(source_, AL_BUFFERS_PROCESSED); played > 0; --played, --queued_) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    alDeleteBuffers(1, &buffer);
  }
}

void AudioStream::QueuePiece(bool loop) {
  // At 44100 Hz this is 44100 / 8 + 1 = 5513 frames, or 11026 samples in stereo. The extra frame
  // keeps the piece from being empty when the frequency is below 8.
  std::vector<float> piece((clip_->frequency() / kPiecesPerSecond + 1) * clip_->channels());
  size_t filled = 0;
  while (filled < piece.size() && !ended_) {
    const std::span<float> room = std::span(piece).subspan(filled);
    size_t count = reader_->Read(room);
    // Rewinding within the piece joins the clip's end to its start without a gap. A clip that
    // gives nothing even then ends the stream, so the loop cannot spin forever.
    if (count == 0 && loop) {
      reader_->Rewind();
      count = reader_->Read(room);
    }
    ended_ = count == 0;
    filled += count;
  }
  // Happens when the clip ended exactly with the previous piece.
  if (filled == 0) return;

  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, clip_->channels() == 1 ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32,
               piece.data(), static_cast<ALsizei>(filled * sizeof(float)), clip_->frequency());
  alSourceQueueBuffers(source_, 1, &buffer);
  ++queued_;
}

void AudioLoopback::Open() {
  constexpr ALCint kFormat[] = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_MONO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                ALC_FLOAT_SOFT,
                                ALC_FREQUENCY,
                                kFrequency,
                                0};
  Shared<Output>().Use(alcLoopbackOpenDeviceSOFT(nullptr), kFormat);
}

std::vector<float> AudioLoopback::Hear(int frames) {
  // The device was opened in mono, so a frame is one float.
  std::vector<float> mix(frames);
  alcRenderSamplesSOFT(Shared<Output>().device(), mix.data(), frames);
  return mix;
}

}  // namespace engine
