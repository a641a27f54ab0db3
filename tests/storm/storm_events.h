// Random user and system events for a storm, drawn from a seeded generator
// so a failing storm replays exactly from its seed.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "gui/backends/headless/headless_backend.h"
#include "simulated_user.h"

namespace survey_storm {

struct Event {
  enum class Kind : std::uint8_t { MovePointer, PressPointer, Key, CloseRequest };
  Kind kind = Kind::MovePointer;
  std::string_view aimed_at;  // the control a pointer move aimed at, if any
  std::int32_t x = 0;
  std::int32_t y = 0;
  gui::headless::Key key = gui::headless::Key::Tab;

  [[nodiscard]] std::string Describe() const;
};

class EventSource {
 public:
  explicit EventSource(std::uint32_t seed) : random_(seed) {}

  // The next event for the window as it stands: pointer moves aim at the
  // controls' current places, so jumps and clicks come up often.
  Event Next(const gui::headless::HeadlessBackend& backend);

 private:
  std::int32_t Uniform(std::int32_t low, std::int32_t high);  // low..high inclusive
  Event AimAt(const gui::headless::HeadlessBackend& backend, std::string_view name);

  std::mt19937 random_;
};

}  // namespace survey_storm
