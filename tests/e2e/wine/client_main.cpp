// Runs one scenario against the survey exe: client --exe PATH --scenario NAME
// [--out DIR]. Exit code 0 when every expectation held.
#include <cstdio>
#include <string>
#include <string_view>

#include "scenarios.h"
#include "win.h"

int wmain(int argc, wchar_t** argv) {
  e2e::Options options;
  std::wstring scenario;
  // Flags and values are read in pairs: a last flag without a value is ignored, and an unknown
  // flag is skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::wstring_view flag = argv[i];
    if (flag == L"--exe") {
      options.exe = argv[i + 1];
    } else if (flag == L"--scenario") {
      scenario = argv[i + 1];
    } else if (flag == L"--out") {
      options.out_dir = argv[i + 1];
    }
  }
  if (options.out_dir.empty()) {
    options.out_dir = L".";
  }
  for (const e2e::Scenario& known : e2e::Scenarios()) {
    // Widening char by char is right only while scenario names stay ASCII.
    if (std::wstring(known.name.begin(), known.name.end()) == scenario) {
      // Checked only once the name matches, so an unknown scenario is reported first even when
      // --exe is missing too.
      if (options.exe.empty()) {
        std::fprintf(stderr, "client: --exe is required\n");
        return 2;
      }
      e2e::Report report;
      known.run(options, report);
      std::printf("%s: %s\n", std::string(known.name).c_str(), report.Failures() == 0 ? "passed" : "FAILED");
      // 1 means a failed expectation; 2 is kept for a bad command line.
      return report.Failures() == 0 ? 0 : 1;
    }
  }
  std::fprintf(stderr, "client: unknown scenario; known:");
  for (const e2e::Scenario& known : e2e::Scenarios()) {
    std::fprintf(stderr, " %s", std::string(known.name).c_str());
  }
  std::fprintf(stderr, "\nusage: client --exe PATH --scenario NAME [--out DIR]\n");
  return 2;
}
