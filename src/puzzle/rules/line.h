// One row or column as a bit mask: its runs, the ways a clue fits into it, and what follows from them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace puzzle {

/// A set of cells of one line. Bit 0 is the leftmost cell of a row, or the top cell of a column.
using Line = uint64_t;

/// The lengths of a line's runs of filled cells, in line order: a clue.
using Runs = std::vector<int>;

inline constexpr int kMaxLineLength = 64;

constexpr Line CellAt(int position) { return Line{1} << position; }
constexpr Line FirstCells(int count) { return count == kMaxLineLength ? ~Line{0} : CellAt(count) - 1; }

Runs RunsOf(Line filled);

/// The same as `RunsOf(filled) == runs`, without building a list.
bool HasRuns(Line filled, std::span<const int> runs);

/// How many lines `GetAllAnswer` would list. Cheap, so that a clue can be refused before it is listed.
uint64_t CountAllAnswer(std::span<const int> answers, int gridLength);

/// Every way to lay the runs `answers` into `gridLength` cells, ordered by their gaps from the first on.
/// A clue that does not fit has none.
std::vector<Line> GetAllAnswer(std::span<const int> answers, int gridLength);

/// Cells of a line that are filled, and cells that are crossed out.
struct LineMarks {
  Line filled = 0;
  Line crossed = 0;

  bool operator==(const LineMarks&) const = default;
};

/// The cells on which all of the `legalLines` that agree with `marks` are of one mind, the marked ones
/// included. Nothing if the marks contradict every line.
std::optional<LineMarks> SolveLine(std::span<const Line> legalLines, int gridLength, LineMarks marks);

}  // namespace puzzle
