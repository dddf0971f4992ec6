/*
 * Writes a score as a single-track MIDI file. The events of the voices are gathered in one map by
 * step, which merges them in time order, and are then written with the gap since the event before.
 * The end-of-track event is added last, at or after the latest step, because nothing may follow
 * it.
 */
#include <algorithm>
#include <map>

#include "pack/score.h"

namespace pack {
namespace {

constexpr int kStepsPerCrotchet = 2;  // a step is one MIDI tick
constexpr int kNoteOff = 0x80, kNoteOn = 0x90, kControl = 0xB0, kProgram = 0xC0, kMeta = 0xFF;
constexpr int kPanControl = 10, kReverbControl = 91, kSetTempo = 0x51, kEndOfTrack = 0x2F;
constexpr int kReverbSend = 70;

/// By step. Events of one step keep their order, so a note ends before its key is struck again.
using Events = std::multimap<int, std::string>;

template <class... Values>
std::string Bytes(Values... values) {
  return {static_cast<char>(values)...};
}

std::string BigEndian(size_t value, int size) {
  std::string bytes;
  while (size-- > 0) bytes += static_cast<char>(value >> 8 * size);
  return bytes;
}

// Seven bits to a byte, highest first, with the top bit set on all but the last: 200 becomes 0x81
// 0x48.
std::string VariableLength(int value) {
  std::string bytes = Bytes(value & 0x7F);
  while (value >>= 7) bytes = Bytes(value | 0x80) + bytes;
  return bytes;
}

/// Leans on the first note of a bar and eases the off-beats, as a player would.
int Velocity(const Voice& voice, int stepInBar) {
  const int accent = stepInBar == 0 ? 4 : stepInBar % 2 == 1 ? -5 : 0;
  // A note-on with velocity 0 would count as a note-off, hence the lower limit of 1.
  return std::clamp(voice.level + accent, 1, 127);
}

void AddVoice(const Voice& voice, int channel, int stepsPerBar, Events& events) {
  events.emplace(0, Bytes(kProgram | channel, voice.program));
  events.emplace(0, Bytes(kControl | channel, kPanControl, voice.pan));
  events.emplace(0, Bytes(kControl | channel, kReverbControl, kReverbSend));
  for (auto note = voice.notes.begin(); note != voice.notes.end(); ++note) {
    int end = note->start + note->length + voice.ring;
    // A note must end before its key is struck again on the channel. One from step 0 with length 2
    // and ring 4 would end at 6, but if the key returns at 4 it ends there.
    const auto again = std::ranges::find(note + 1, voice.notes.end(), note->key, &Note::key);
    if (again != voice.notes.end()) end = std::min(end, again->start);
    events.emplace(note->start,
                   Bytes(kNoteOn | channel, note->key, Velocity(voice, note->start % stepsPerBar)));
    events.emplace(end, Bytes(kNoteOff | channel, note->key, 0));
  }
}

}  // namespace

std::string ToMidi(const Score& score, int tailSeconds) {
  Events events = {{0, Bytes(kMeta, kSetTempo, 3) + BigEndian(60'000'000 / score.tempo, 3)}};
  for (int channel = 0; const Voice& voice : score.voices)
    AddVoice(voice, channel++, score.stepsPerBar, events);
  // A ringing note may end after the last bar.
  const int lastStep = std::max(events.rbegin()->first, score.bars * score.stepsPerBar);
  // Four seconds at 90 crotchets a minute are 4 * 90 * 2 / 60 = 12 steps.
  events.emplace(lastStep + tailSeconds * score.tempo * kStepsPerCrotchet / 60, Bytes(kMeta, kEndOfTrack, 0));

  std::string track;
  for (int now = 0; const auto& [step, event] : events) {
    track += VariableLength(step - now) + event;
    now = step;
  }
  const std::string header =
      BigEndian(0, 2) + BigEndian(1, 2) + BigEndian(kStepsPerCrotchet, 2);  // one track
  return "MThd" + BigEndian(header.size(), 4) + header + "MTrk" + BigEndian(track.size(), 4) + track;
}

}  // namespace pack
