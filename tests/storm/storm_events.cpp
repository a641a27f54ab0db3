// Event weights: mostly pointer traffic, some keys, rare close requests, so a
// run of the program lasts long enough for many jumps before it ends.
#include "storm_events.h"

#include <array>
#include <vector>

namespace survey_storm {

namespace {

constexpr std::array<std::string_view, 6> kControls{"Button1", "Button2", "Button3",
                                                    "Label1",  "Label2",  "Label3"};

std::string_view KeyName(gui::headless::Key key) {
  switch (key) {
    case gui::headless::Key::Tab:
      return "Tab";
    case gui::headless::Key::ShiftTab:
      return "Shift+Tab";
    case gui::headless::Key::Space:
      return "Space";
    case gui::headless::Key::Enter:
      return "Enter";
  }
  return "key";
}

}  // namespace

std::string Event::Describe() const {
  switch (kind) {
    case Kind::MovePointer:
      return "pointer to (" + std::to_string(x) + ", " + std::to_string(y) + ")" +
             (aimed_at.empty() ? "" : " on " + std::string(aimed_at));
    case Kind::PressPointer:
      return "pointer press";
    case Kind::Key:
      return "key " + std::string(KeyName(key));
    case Kind::CloseRequest:
      return "system close request";
  }
  return "event";
}

std::int32_t EventSource::Uniform(std::int32_t low, std::int32_t high) {
  return std::uniform_int_distribution<std::int32_t>(low, high)(random_);
}

// A point of the control that takes the pointer there, when one exists;
// otherwise any point of it (covered, a label, or parked outside the window).
Event EventSource::AimAt(const gui::headless::HeadlessBackend& backend, std::string_view name) {
  const gui::Bounds b = backend.Find(name).GetBounds();
  const gui::headless::HeadlessWindow& window = backend.Main();
  const gui::headless::HeadlessControl* target = &backend.Find(name);
  std::vector<std::pair<std::int32_t, std::int32_t>> open;
  if (target->Kind() == gui::ControlKind::Button) {
    for (std::int32_t y = b.top; y < b.top + b.height; ++y) {
      for (std::int32_t x = b.left; x < b.left + b.width; ++x) {
        if (window.ButtonAt(x, y) == target) {
          open.emplace_back(x, y);
        }
      }
    }
  }
  Event event;
  event.aimed_at = name;
  if (!open.empty()) {
    const auto& [x, y] =
        open[static_cast<std::size_t>(Uniform(0, static_cast<std::int32_t>(open.size()) - 1))];
    event.x = x;
    event.y = y;
  } else {
    event.x = Uniform(b.left, b.left + b.width - 1);
    event.y = Uniform(b.top, b.top + b.height - 1);
  }
  return event;
}

Event EventSource::Next(const gui::headless::HeadlessBackend& backend) {
  const std::int32_t roll = Uniform(0, 999);
  if (roll < 300) {
    // No most often: it is the one that reacts to the pointer.
    const std::int32_t which = Uniform(0, 9);
    return AimAt(backend, which < 5 ? "Button2" : which < 7 ? "Button1" : "Button3");
  }
  if (roll < 350) {
    return AimAt(backend, kControls[static_cast<std::size_t>(Uniform(3, 5))]);
  }
  if (roll < 600) {
    // Anywhere, also off the window's edges.
    Event event;
    event.x = Uniform(-40, 465);
    event.y = Uniform(-40, 230);
    return event;
  }
  Event event;
  if (roll < 820) {
    event.kind = Event::Kind::PressPointer;
  } else if (roll < 995) {
    event.kind = Event::Kind::Key;
    const std::int32_t key = Uniform(0, 99);
    event.key = key < 42   ? gui::headless::Key::Tab
                : key < 84 ? gui::headless::Key::ShiftTab
                : key < 92 ? gui::headless::Key::Space
                           : gui::headless::Key::Enter;
  } else {
    event.kind = Event::Kind::CloseRequest;
  }
  return event;
}

}  // namespace survey_storm
