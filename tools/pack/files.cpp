/*
 * Wraps the file system for the rest of the packer: whole-file reads, writes that go through a
 * draft and a rename, sorted listings, and temporary folders tied to an object's lifetime.
 * ReadSourceLines and WriteFileIfChanged build on ReadFile, so they throw as it does.
 */
#include "pack/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "pack/strings.h"

namespace pack {
namespace {

template <class Filter>
std::vector<fs::path> List(const fs::path& folder, Filter wanted) {
  std::vector<fs::path> found;
  if (!fs::is_directory(folder)) return found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (wanted(entry)) found.push_back(entry.path());
  }
  // Directory iteration has no defined order; sorting makes runs repeatable, and ReadCountries
  // numbers things by this order.
  std::ranges::sort(found);
  return found;
}

}  // namespace

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // If opening failed, the size is not asked for, and the read below fails on the bad stream, so
  // one throw covers both cases. An empty file reads as an empty string.
  std::string bytes(in ? fs::file_size(file) : 0, '\0');
  if (!in.read(bytes.data(), std::ssize(bytes))) throw std::runtime_error("cannot read " + file.string());
  return bytes;
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  fs::create_directories(fs::absolute(file).parent_path());
  // The draft lies beside its target because a rename replaces a file in one step only within one
  // file system.
  const fs::path draft = file.string() + ".draft";
  std::ofstream out(draft, std::ios::binary);
  out.write(bytes.data(), std::ssize(bytes));
  // Closing flushes what is still buffered, so a full disk shows up in the check that follows.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + file.string());
  fs::rename(draft, file);
}

void WriteFileIfChanged(const fs::path& file, std::string_view bytes) {
  if (!fs::exists(file) || ReadFile(file) != bytes) WriteFile(file, bytes);
}

std::vector<fs::path> FilesIn(const fs::path& folder, std::string_view extension) {
  return List(folder, [&](const fs::directory_entry& entry) {
    return entry.is_regular_file() && entry.path().extension() == extension;
  });
}

std::vector<fs::path> FoldersIn(const fs::path& folder) {
  return List(folder, [](const fs::directory_entry& entry) { return entry.is_directory(); });
}

std::vector<SourceLine> ReadSourceLines(const fs::path& file) {
  std::vector<SourceLine> lines;
  int number = 0;
  for (std::string& line : Split(ReadFile(file), '\n')) {
    // Counts skipped lines too, so that `where` gives the line's real number in the file.
    ++number;
    if (!line.empty() && line.front() != '#') lines.push_back({{file, number}, std::move(line)});
  }
  return lines;
}

ScratchFolder::ScratchFolder(const fs::path& parent) {
  fs::create_directories(parent);
  // mkdtemp overwrites the six X's in this string with the name it has made.
  std::string name = parent / "scratch-XXXXXX";
  if (!mkdtemp(name.data())) throw std::system_error(errno, std::generic_category(), name);
  path_ = name;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The overload with an error code does not throw for file system errors, which would end the
  // program in a destructor.
  fs::remove_all(path_, ignored);
}

}  // namespace pack
