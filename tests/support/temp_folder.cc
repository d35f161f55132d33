/*
 * Gives a test a directory of its own for the lifetime of one object. The constructor settles the
 * path, and the other methods build on it by plain concatenation. A folder that cannot be created
 * or a file that cannot be written throws, while a failed read or removal goes unreported.
 */
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace ornix::test_support {

// A new folder with a random name of both letter cases (as mkdtemp makes
// them, which Windows does not have): creating it fails when the name is
// taken, so the folder is the test's alone.
TempFolder::TempFolder() {
  constexpr std::string_view kLetters =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  std::random_device random;
  std::uniform_int_distribution<size_t> pick(0, kLetters.size() - 1);
  // create_directory returns false both for a taken name and for a real error, so the attempts are
  // bounded: a directory that cannot be written to ends in the exception below, not in an endless
  // loop.
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "ornix-test-";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    const std::filesystem::path folder = base / name;
    if (std::filesystem::create_directory(folder, error)) {
      // The generic form has forward slashes on Windows too, and file() needs the trailing one.
      path_ = folder.generic_string() + "/";
      return;
    }
  }
  throw std::runtime_error("cannot create a folder in " + base.generic_string());
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::write(std::string_view name, std::string_view content) const {
  const std::string path = file(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // A failed open leaves the stream in a failed state and the write does nothing, so this check
  // covers both.
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

std::string TempFolder::read(std::string_view name) const {
  std::ifstream in(file(name), std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::string TempFolder::listing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_)) {
    names.push_back(std::filesystem::relative(entry.path(), path_).string());
  }
  // Directory iteration has no specified order; sorting makes the listing comparable.
  std::sort(names.begin(), names.end());
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  return text;
}

}  // namespace ornix::test_support
