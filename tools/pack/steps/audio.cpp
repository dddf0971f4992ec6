// content/audio/Music/ holds scores, which become Ogg loops. content/audio/Sound/ holds scores and sox
// recipes, which become WAV clips.

#include <cmath>
#include <cstring>
#include <stdexcept>

#include "pack/files.h"
#include "pack/run_tool.h"
#include "pack/score.h"
#include "pack/steps.h"
#include "pack/strings.h"

namespace pack {
namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf3/FluidR3Mono_GM.sf3";
constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kTailSeconds = 4;
constexpr int kDefaultPeak = -8;  // dB

/// -R and -D leave out all that is random, so that a clip is the same on every build.
void Sox(const fs::path& scratch, std::string_view arguments) {
  RunTool(scratch, Words(fmt::format("sox -R -D {}", arguments)));
}

std::string RawFormat() { return fmt::format("-t f32 -r {} -c {}", kSampleRate, kChannels); }

/// Leaves the piece, and the tail in which it dies away, in piece.raw.
void Play(const Score& score, const fs::path& scratch) {
  WriteFile(scratch / "piece.mid", ToMidi(score, kTailSeconds));
  RunTool(scratch,
          Words(fmt::format("fluidsynth -niq -f /dev/null -C0 -r {} -T raw -O float -F played.raw "
                            "-o synth.dynamic-sample-loading=1 -o synth.reverb.room-size=0.6 {} piece.mid",
                            kSampleRate, kSoundFont)));
  // Some instruments leave an offset, which would click when the clip starts or stops.
  Sox(scratch, fmt::format("{0} played.raw {0} piece.raw highpass 30", RawFormat()));
}

/// Lays the tail over the start, where it would sound if the piece were played again: the loop has no seam.
std::string FoldIntoLoop(const std::string& raw, double seconds) {
  std::vector<float> loop(std::lround(seconds * kSampleRate) * kChannels);
  for (size_t i = 0; i < raw.size() / sizeof(float); ++i) {
    float sample;
    std::memcpy(&sample, raw.data() + i * sizeof sample, sizeof sample);
    loop[i % loop.size()] += sample;
  }
  return {reinterpret_cast<const char*>(loop.data()), loop.size() * sizeof(float)};
}

std::string MakeMusic(const Score& score, int peak, const fs::path& scratch) {
  Play(score, scratch);
  WriteFile(scratch / "loop.raw", FoldIntoLoop(ReadFile(scratch / "piece.raw"), score.Seconds()));
  Sox(scratch, fmt::format("{} loop.raw -C 4 clip.ogg gain -n {}", RawFormat(), peak));
  return ReadFile(scratch / "clip.ogg");
}

std::string MakeJingle(const Score& score, int peak, const fs::path& scratch) {
  Play(score, scratch);
  // Backwards, the tail's silence comes first and can be cut off.
  Sox(scratch,
      fmt::format("{} piece.raw -b 16 clip.wav gain -n {} reverse silence 1 0.01 -52d fade 0.1 reverse",
                  RawFormat(), peak));
  return ReadFile(scratch / "clip.wav");
}

/// Each line is a chain of sox effects that makes one layer.
std::string MakeEffect(const std::vector<SourceLine>& layers, int peak, const fs::path& scratch) {
  std::string inputs = layers.size() > 1 ? "-m" : "";
  for (const SourceLine& layer : layers) {
    const std::string file = fmt::format("layer{}.wav", layer.where.line);
    try {
      Sox(scratch, fmt::format("-r {} -c 1 -n {} {}", kSampleRate, file, layer.text));
    } catch (const std::runtime_error& error) {
      throw std::runtime_error(fmt::format("line {}: {}", layer.where.line, error.what()));
    }
    inputs += ' ' + file;
  }
  Sox(scratch, fmt::format("{} -b 16 clip.wav gain -n {}", inputs, peak));
  return ReadFile(scratch / "clip.wav");
}

/// Takes the line "peak -12", the clip's loudest moment in decibels, out of `lines`.
int TakePeak(std::vector<SourceLine>& lines, Mistakes& mistakes) {
  constexpr std::string_view kKeyword = "peak ";
  int peak = kDefaultPeak;
  std::erase_if(lines, [&](const SourceLine& line) {
    if (!line.text.starts_with(kKeyword)) return false;
    peak = ParseInt(Trim(line.text.substr(kKeyword.size()))).value_or(0);
    if (peak >= 0) mistakes.Add(line.where, "the peak is a whole number of decibels below 0");
    return true;
  });
  return peak;
}

void AddClip(Job& job, std::string_view kind, const fs::path& file) {
  const bool isMusic = kind == "Music";
  std::vector<SourceLine> lines = ReadSourceLines(file);
  const int peak = TakePeak(lines, job.mistakes);

  Asset::Conversion convert;
  if (file.extension() == ".sox") {
    convert = std::bind_front(MakeEffect, lines, peak);
  } else if (const std::optional<Score> score = ParseScore(lines, {file}, job.mistakes)) {
    convert = std::bind_front(isMusic ? MakeMusic : MakeJingle, *score, peak);
  }
  const std::string bundle = ClipBundle(kind, file.stem().string());
  if (!convert) return job.bundles.Declare(bundle);  // so that what names the clip is not blamed as well
  const std::string inputs = fmt::format("audio 2 {} {}", kind, ReadFile(file));
  job.bundles.AddSingle(bundle, isMusic ? ".ogg" : ".wav", Asset::Converted(inputs, convert), {file});
}

}  // namespace

void PackAudio(Job& job) {
  const fs::path folder = job.options.content / "audio";
  for (const fs::path& file : FilesIn(folder / "Music", ".score")) AddClip(job, "Music", file);
  for (const char* extension : {".score", ".sox"}) {
    for (const fs::path& file : FilesIn(folder / "Sound", extension)) AddClip(job, "Sound", file);
  }
}

}  // namespace pack
