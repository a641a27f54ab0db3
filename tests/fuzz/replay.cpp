// Runs saved inputs (files, or every file in a folder) through the same check
// the fuzzer makes, for builds without a fuzzing compiler.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "description_check.h"

namespace {

// Feeds each named file, and the files found at any depth in each named folder, to
// CheckDescription and counts how many were accepted and rejected.
std::vector<std::filesystem::path> Inputs(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(path)) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
      if (entry.is_regular_file()) {
        files.push_back(entry.path());
      }
    }
    // Directory iteration has no fixed order; sorting makes runs repeatable.
    std::ranges::sort(files);
  } else {
    files.push_back(path);
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE_OR_FOLDER...\n", argv[0]);
    return 2;
  }
  int accepted = 0;
  int rejected = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code ignored;
    // With the error_code overload a failed lookup does not throw; it ends the run with code 2,
    // like a missing path.
    if (!std::filesystem::exists(argv[i], ignored)) {
      std::fprintf(stderr, "no such input: %s\n", argv[i]);
      return 2;
    }
    for (const auto& file : Inputs(argv[i])) {
      std::string text(static_cast<std::size_t>(std::filesystem::file_size(file)), '\0');
      std::ifstream in(file, std::ios::binary);
      in.read(text.data(), static_cast<std::streamsize>(text.size()));
      // Printed before the check, which aborts on a broken rule, so the last name on stderr is the
      // input that broke it.
      std::fprintf(stderr, "%s\n", file.string().c_str());
      (survey_fuzz::CheckDescription(text) ? accepted : rejected) += 1;
    }
  }
  std::printf("%d inputs: %d accepted, %d rejected with a position\n", accepted + rejected, accepted,
              rejected);
  return 0;
}
