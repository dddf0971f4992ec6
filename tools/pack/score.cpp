/*
 * Turns the lines of a score into notes in two passes. The first reads settings, chords and the
 * text of the voices, which fixes the length of the piece. The second lays out each voice's bars,
 * repeating them as needed, and looks numbers up in the chords. Try records an invalid_argument as
 * a mistake and lets the parse go on, so one run can report several. After a mistake no score is
 * returned.
 */
#include "pack/score.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "pack/strings.h"

namespace pack {
namespace {

constexpr size_t kMostVoices = 9;  // a voice is a channel, and the tenth plays drums
constexpr int kLargestMidiValue = 127;

int Number(std::string_view word, int least, int most) {
  const std::optional<int> number = ParseInt(word);
  if (number && *number >= least && *number <= most) return *number;
  throw std::invalid_argument(fmt::format("expected a number from {} to {}, not \"{}\"", least, most, word));
}

int KeyOf(std::string_view name) {
  // A letter's index is its semitone above C: E is 4, F is 5. Eb4 gives 12 * (4 + 1) + 4 - 1 = 63.
  constexpr std::string_view kOctave = "C D EF G A B";
  const size_t semitone = name.size() < 2 ? std::string_view::npos : kOctave.find(name[0]);
  if (semitone == std::string_view::npos)
    throw std::invalid_argument(fmt::format("\"{}\" is not a note", name));
  const int shift = name[1] == '#' ? 1 : name[1] == 'b' ? -1 : 0;
  return 12 * (Number(name.substr(shift == 0 ? 1 : 2), 0, 8) + 1) + static_cast<int>(semitone) + shift;
}

/// Reads all lines first, since a voice that is shorter than the piece repeats over changing chords.
class Parser {
 public:
  explicit Parser(Mistakes& mistakes) : mistakes_(mistakes) {}

  std::optional<Score> Parse(std::span<const SourceLine> lines, const Where& file) {
    for (const SourceLine& line : lines) Try(line.where, [&] { ReadLine(line); });
    score_.bars = std::ssize(chords_);
    // The longest list sets the length. Four chords with voices of 2 and 8 bars make 8 bars, and
    // the shorter voice plays four times.
    for (const Part& part : parts_) score_.bars = std::max<int>(score_.bars, std::ssize(part.bars));
    if (parts_.empty()) Try(file, [] { throw std::invalid_argument("the score has no voice"); });
    for (const Part& part : parts_) Try(part.where, [&] { AddVoice(part); });
    return failed_ ? std::nullopt : std::optional(score_);
  }

 private:
  struct Part {
    Where where;
    Voice voice;
    std::vector<SourceLine> bars;
  };

  template <class Work>
  void Try(const Where& where, Work work) {
    // Other exceptions pass through, so a mistake in the text must be thrown as invalid_argument.
    try {
      work();
    } catch (const std::invalid_argument& error) {
      mistakes_.Add(where, "{}", error.what());
      failed_ = true;
    }
  }

  void ReadLine(const SourceLine& line) {
    const std::vector<std::string> words = Words(line.text);
    const auto arguments = std::span(words).subspan(1);
    if (words[0] == "tempo" && words.size() == 2) {
      score_.tempo = Number(words[1], 20, 600);
    } else if (words[0] == "bar" && words.size() == 2) {
      score_.stepsPerBar = Number(words[1], 1, 32);
    } else if (words[0] == "chords") {
      for (const std::string& chord : arguments) ReadChord(chord);
    } else if (words[0] == "voice") {
      // Added before its settings are read, so that after a bad setting the bars below still go to
      // this voice.
      parts_.push_back({line.where});
      for (const std::string& setting : arguments) ReadSetting(setting, parts_.back().voice);
    } else if (parts_.empty()) {
      throw std::invalid_argument("expected tempo, bar, chords or voice");
    } else {
      // Bars add up over the lines of a voice, and each keeps its line for later mistakes.
      for (const std::string& bar : Split(line.text, '|')) parts_.back().bars.push_back({line.where, bar});
    }
  }

  void ReadChord(std::string_view chord) {
    std::vector<int>& keys = chords_.emplace_back();
    for (const std::string& name : Split(chord, ',')) keys.push_back(KeyOf(name));
  }

  static void ReadSetting(std::string_view setting, Voice& voice) {
    static const std::map<std::string, int Voice::*> kSettings = {
        {"program", &Voice::program}, {"level", &Voice::level}, {"pan", &Voice::pan}, {"ring", &Voice::ring}};
    const std::vector<std::string> sides = Split(setting, '=');
    if (sides.size() != 2 || !kSettings.contains(sides[0])) {
      throw std::invalid_argument("a voice takes program=, level=, pan= and ring=");
    }
    voice.*kSettings.at(sides[0]) = Number(sides[1], 0, kLargestMidiValue);
  }

  void AddVoice(const Part& part) {
    if (score_.voices.size() == kMostVoices) throw std::invalid_argument("there are too many voices");
    // A voice must repeat a whole number of times: 2 bars fill 8, but 3 do not.
    if (part.bars.empty() || score_.bars % part.bars.size() != 0) {
      throw std::invalid_argument(
          fmt::format("{} bars do not fill the piece's {}", part.bars.size(), score_.bars));
    }
    Voice& voice = score_.voices.emplace_back(part.voice);
    for (int bar = 0; bar < score_.bars; ++bar) {
      const SourceLine& source = part.bars[bar % part.bars.size()];
      Try(source.where, [&] { AddBar(source.text, bar, voice); });
    }
  }

  // Words follow each other in time, and keys joined by + sound together. With 8 steps to a bar,
  // "C4:4 -:2 C4+E4:2" fills one: 4 + 2 + 2. In bar 2, counted from 0, its last two notes start at
  // 2 * 8 + 6 = 22. Notes come out in order of start, which ToMidi relies on.
  void AddBar(std::string_view text, int bar, Voice& voice) const {
    int step = 0;
    for (const std::string& word : Words(text)) {
      const size_t colon = word.find(':');
      const int length =
          colon == std::string::npos ? 1 : Number(word.substr(colon + 1), 1, score_.stepsPerBar);
      for (const std::string& name : Split(word.substr(0, colon), '+')) {
        if (name != "-") voice.notes.push_back({bar * score_.stepsPerBar + step, length, KeyIn(bar, name)});
      }
      step += length;
    }
    if (step != score_.stepsPerBar) {
      throw std::invalid_argument(fmt::format("\"{}\" has {} steps, not {}", text, step, score_.stepsPerBar));
    }
  }

  /// A number stands for that note of the bar's chord.
  int KeyIn(int bar, std::string_view name) const {
    // Without chords a number goes to KeyOf, which refuses it as a note.
    if (!ParseInt(name) || chords_.empty()) return KeyOf(name);
    // Chords repeat as bars do: with two of them, bar 5 uses chords_[1]. If that is C4,E4,G4, then
    // "2" is E4.
    const std::vector<int>& chord = chords_[bar % chords_.size()];
    return chord[Number(name, 1, std::ssize(chord)) - 1];
  }

  Mistakes& mistakes_;
  bool failed_ = false;
  Score score_;
  std::vector<std::vector<int>> chords_;
  std::vector<Part> parts_;
};

}  // namespace

std::optional<Score> ParseScore(std::span<const SourceLine> lines, const Where& file, Mistakes& mistakes) {
  return Parser(mistakes).Parse(lines, file);
}

}  // namespace pack
