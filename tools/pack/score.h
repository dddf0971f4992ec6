// A piece of music as text (docs/content.md has the format), and its MIDI form.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pack/files.h"

namespace pack {

/// Times are in steps; a step is a quaver.
struct Note {
  int start;
  int length;
  int key;  ///< MIDI: middle C, "C4", is 60.

  bool operator==(const Note&) const = default;
};

struct Voice {
  int program = 0;  ///< General MIDI, from 0.
  int level = 64;
  int pan = 64;
  int ring = 0;  ///< Steps that each note sounds on after its time.
  std::vector<Note> notes;
};

struct Score {
  int tempo = 90;  ///< Crotchets a minute.
  int stepsPerBar = 8;
  int bars = 0;
  std::vector<Voice> voices;

  double Seconds() const { return bars * stepsPerBar * 30.0 / tempo; }
};

/// Nothing if there was a mistake.
std::optional<Score> ParseScore(std::span<const SourceLine> lines, const Where& file, Mistakes& mistakes);

/// A standard MIDI file that goes on for `tailSeconds` after the last bar.
std::string ToMidi(const Score& score, int tailSeconds);

}  // namespace pack
