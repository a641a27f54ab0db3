// Results of the scenario steps, printed as the run goes.
#pragma once

#include <cstdio>
#include <string>

namespace e2e {

class Report {
 public:
  // Records one expectation; returns whether it held.
  bool Expect(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    failures_ += ok ? 0 : 1;
    return ok;
  }
  void Note(const std::string& what) {
    std::printf("     %s\n", what.c_str());
    std::fflush(stdout);
  }
  [[nodiscard]] int Failures() const { return failures_; }

 private:
  int failures_ = 0;
};

}  // namespace e2e
