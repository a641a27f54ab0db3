// What the survey window must look like and do, reduced to the few facts a
// storm can check after every event: the view, the focus, and whether the
// program has ended.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gui/backend.h"

namespace survey_storm {

enum class View : std::uint8_t { Question, Verdict };

// A control's fixed place in a view; `free` means No's place in the
// question view, which only its own jump rules bind.
struct Place {
  std::string_view name;
  std::int32_t left;
  std::int32_t top;
  bool free = false;
};

inline constexpr std::int32_t kParked = 1000;
inline constexpr std::int32_t kWindowWidth = 426;
inline constexpr std::int32_t kWindowHeight = 191;
inline constexpr std::int32_t kButtonWidth = 75;
inline constexpr std::int32_t kButtonHeight = 25;

// Buttons in tab order.
inline constexpr std::array<std::string_view, 3> kTabOrder{"Button1", "Button2", "Button3"};

class SurveyModel {
 public:
  [[nodiscard]] View CurrentView() const { return view_; }
  [[nodiscard]] std::string_view Focus() const { return kTabOrder[focus_]; }
  [[nodiscard]] bool Closed() const { return closed_; }
  // Where every control must be now. In the verdict view No keeps the Left
  // it last jumped to, which the caller passes in.
  [[nodiscard]] std::array<Place, 6> Expected(std::int32_t no_left) const;

  void Tab(bool backwards);
  // A button activated by key or by a click that reached it.
  void Activate(std::string_view button);
  void Focus(std::string_view button);
  void CloseRequest() { closed_ = true; }

 private:
  View view_ = View::Question;
  std::size_t focus_ = 0;  // Yes has the focus when the window is shown
  bool closed_ = false;
};

// Whether the pointer there is over the window at all: controls outside its
// client area (the parking row) cannot be reached.
[[nodiscard]] constexpr bool Reachable(std::int32_t x, std::int32_t y) {
  return x >= 0 && y >= 0 && x < kWindowWidth && y < kWindowHeight;
}

// Whether a control lies wholly inside the window's client area.
[[nodiscard]] bool WhollyInside(const gui::Bounds& b);

// Whether a No placement obeys its jump rules from the old left edge: wholly
// inside the window, at least one button-width to the side.
[[nodiscard]] bool ValidJump(std::int32_t old_left, const gui::Bounds& now);

}  // namespace survey_storm
