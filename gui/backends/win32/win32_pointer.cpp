// Mouse messages turned into the layer's pointer facts.
#include "gui/backends/win32/win32_pointer.h"

#include <cstdint>

namespace gui::win32 {

namespace {

constexpr std::int32_t kPointerId = 1;

// Mouse messages that a pen or a finger made carry this mark.
PointerKind KindOfMessage() {
  constexpr std::uint32_t kSignatureMask = 0xFFFFFF00;
  constexpr std::uint32_t kPenOrTouch = 0xFF515700;
  constexpr std::uint32_t kTouch = 0x80;
  const auto extra = static_cast<std::uint32_t>(GetMessageExtraInfo());
  if ((extra & kSignatureMask) != kPenOrTouch) {
    return PointerKind::Mouse;
  }
  return (extra & kTouch) != 0 ? PointerKind::Touch : PointerKind::Pen;
}

}  // namespace

PointerReport Win32Pointer::Report(HWND receiver, LPARAM lparam, bool press) const {
  const DWORD position = GetMessagePos();
  POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  ScreenToClient(window_, &at);
  // The system sends the cursor's presses only over the client area (or to
  // the window that captured it, where the cursor is the same), so one
  // recorded elsewhere was not the cursor's.
  RECT client{};
  if (press && (GetClientRect(window_, &client) == FALSE || PtInRect(&client, at) == FALSE)) {
    at = {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
    MapWindowPoints(receiver, window_, &at, 1);
  }
  return {kPointerId, KindOfMessage(), {at.x, at.y}};
}

void Win32Pointer::Moved(HWND receiver, LPARAM lparam) {
  // The system tells of a leave only when asked, once per window.
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = receiver;
  TrackMouseEvent(&track);
  sink_.NativePointerMove(Report(receiver, lparam, false));
}

// A leave from one of our windows onto another of them is a move within the
// client area, which that window reports.
void Win32Pointer::Left() {
  POINT cursor{};
  if (GetCursorPos(&cursor) != FALSE) {
    HWND under = WindowFromPoint(cursor);
    if (under == window_ || (under != nullptr && IsChild(window_, under) != FALSE)) {
      return;
    }
  }
  sink_.NativePointerLeave(kPointerId);
}

bool Win32Pointer::Pressed(HWND receiver, LPARAM lparam, const ControlSink* target) {
  return sink_.NativePointerDown(Report(receiver, lparam, true), target);
}

bool Win32Pointer::Released(HWND receiver, LPARAM lparam) {
  return sink_.NativePointerUp(Report(receiver, lparam, true));
}

// The window's class takes no double clicks; a button's makes a quick
// second press one, which is a press all the same.
bool Win32Pointer::Dispatch(HWND receiver, UINT message, LPARAM lparam, const ControlSink* target) {
  switch (message) {
    case WM_MOUSEMOVE:
      Moved(receiver, lparam);
      return true;
    case WM_MOUSELEAVE:
      Left();
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return Pressed(receiver, lparam, target);
    case WM_LBUTTONUP:
      return Released(receiver, lparam);
    default:
      return true;
  }
}

}  // namespace gui::win32
