// The end-to-end scenarios, each run on a fresh start of the program.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "check.h"

namespace e2e {

struct Options {
  std::wstring exe;
  std::wstring out_dir;  // screenshots go here
};

struct Scenario {
  std::string_view name;
  void (*run)(const Options& options, Report& report);
};

std::span<const Scenario> Scenarios();

}  // namespace e2e
