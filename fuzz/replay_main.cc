// The replay driver of the fuzz targets in the ordinary build: it feeds
// every file of the folders it is given, one at a time, to the target's
// LLVMFuzzerTestOneInput, so that the committed corpus and the inputs of
// faults once found run as regression tests without libFuzzer. A fault
// shows as a crash or a sanitizer report, as it would while fuzzing.
//
//   <target>_replay FOLDER...   every regular file of each folder, by name
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool readFile(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER...\n", argc > 0 ? argv[0] : "replay");
    return 2;
  }
  size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    if (error) {
      std::fprintf(stderr, "cannot list %s: %s\n", argv[i], error.message().c_str());
      return 2;
    }
    // In name order, so that a run is repeatable.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
      std::string bytes;
      if (!readFile(file, bytes)) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 2;
      }
      // The pointer of an empty input is valid too, as libFuzzer's is.
      const std::vector<uint8_t> copy(bytes.begin(), bytes.end());
      const uint8_t nothing = 0;
      LLVMFuzzerTestOneInput(copy.empty() ? &nothing : copy.data(), copy.size());
      ++replayed;
    }
  }
  if (replayed == 0) {
    std::fprintf(stderr, "no input found in the folders given\n");
    return 2;
  }
  std::printf("replayed %zu inputs\n", replayed);
  return 0;
}
