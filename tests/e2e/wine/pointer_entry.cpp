#include "pointer_entry.h"

#include <array>

#include "survey_process.h"
#include "user_input.h"
#include "window_geometry.h"

namespace e2e {

namespace {

// Top moves first, Left last: a new Left means the jump is done.
bool WaitForJump(HWND window, const std::wstring& text, Entry& entry, std::chrono::milliseconds timeout) {
  return WaitUntil(
      [&] {
        entry.after = RectOf(window, text).value_or(entry.before);
        return entry.after.left != entry.before.left;
      },
      timeout);
}

}  // namespace

Entry EnterButton(HWND window, const std::wstring& text, POINT client_point) {
  const auto children = Children(window);
  const Child* button = FindChild(children, text);
  Entry entry;
  if (button == nullptr) {
    return entry;
  }
  entry.before = button->rect;
  entry.after = button->rect;
  entry.point = client_point;
  entry.reached = MoveTo(ToScreen(window, client_point));
  if (!entry.reached) {
    return entry;
  }
  entry.jumped = WaitForJump(window, text, entry, 1500ms);
  if (entry.jumped) {
    return entry;
  }
  // Under load Wine now and then loses an injected move, while a person's
  // pointer never sends just one. Move again, staying on the button.
  constexpr std::array<POINT, 4> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
  for (const POINT step : kSteps) {
    const POINT next{client_point.x + step.x, client_point.y + step.y};
    if (Reachable(children, *button, next)) {
      entry.second_move = true;
      entry.point = next;
      entry.jumped = MoveTo(ToScreen(window, next)) && WaitForJump(window, text, entry, 3s);
      break;
    }
  }
  return entry;
}

}  // namespace e2e
