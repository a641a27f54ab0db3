// Buttons and labels: geometry, text, fonts, and the pointer-enter event.
#include "gui/backends/win32/control_driver.h"

#include "gui/backends/win32/wide_text.h"

namespace gui::win32 {

namespace {

// Posted to a button after it moved: look whether it landed under the
// pointer, which sends no mouse message by itself.
constexpr UINT kRecheckPointer = WM_APP + 1;

HWND CreateChild(HWND parent, ControlKind kind) {
  const bool button = kind == ControlKind::Button;
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
                      (button ? DWORD{WS_TABSTOP} | DWORD{BS_PUSHBUTTON} : DWORD{SS_LEFTNOWORDWRAP});
  return CreateWindowExW(0, button ? WC_BUTTONW : WC_STATICW, L"", style, 0, 0, 0, 0, parent, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

ControlDriver::ControlDriver(HWND parent, ControlKind kind, ControlSink& sink)
    : hwnd_(CreateChild(parent, kind)), kind_(kind), sink_(sink) {
  if (hwnd_ == nullptr) {
    return;
  }
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Subclassed through the window procedure itself: comctl32's subclass
  // helper keeps its data in a window property, which under Wine is a
  // round trip to the server for every message.
  if (kind_ == ControlKind::Button) {
    original_proc_ = reinterpret_cast<WNDPROC>(  // NOLINT(performance-no-int-to-ptr)
        SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlDriver::ButtonProc)));
  }
}

ControlDriver::~ControlDriver() {
  if (hwnd_ != nullptr) {
    if (original_proc_ != nullptr) {
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_proc_));
    }
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

ControlDriver* ControlDriver::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) {
    return nullptr;
  }
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return reinterpret_cast<ControlDriver*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void ControlDriver::OnCommand(HWND control, WORD code) {
  ControlDriver* driver = FromHandle(control);
  if (driver != nullptr && driver->kind_ == ControlKind::Button && code == BN_CLICKED) {
    driver->sink_.NativeClick();
  }
}

void ControlDriver::SetBounds(const Bounds& bounds) {
  fit_width_ = bounds.width;
  // The layer repeats a place it already gave; each move is a server round
  // trip and a repaint under Wine.
  if (hwnd_ == nullptr || (placed_ && bounds == bounds_)) {
    return;
  }
  placed_ = true;
  bounds_ = bounds;
  SetWindowPos(hwnd_, nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  if (kind_ == ControlKind::Button) {
    pointer_inside_ = false;
    PostMessageW(hwnd_, kRecheckPointer, 0, 0);
  }
}

void ControlDriver::SetText(std::string_view utf8) {
  text_ = Widen(utf8);
  if (hwnd_ != nullptr) {
    SetWindowTextW(hwnd_, text_.c_str());
  }
  if (face_missing_) {
    ApplyFont();
  }
}

void ControlDriver::SetFont(const FontSpec& font) {
  logical_font_ = ToLogFont(font);
  face_missing_ = !font.IsSystemDefault() && !IsFaceInstalled(logical_font_);
  ApplyFont();
}

// A substituted face can be much wider than the one asked for; then the text
// is narrowed to the width the control was given for it.
void ControlDriver::ApplyFont() {
  UniqueFont font = face_missing_ && !text_.empty() ? CreateFittingFont(logical_font_, text_, fit_width_)
                                                    : UniqueFont(CreateFontIndirectW(&logical_font_));
  if (hwnd_ != nullptr) {
    // Before the window is shown there is nothing to repaint.
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), IsWindowVisible(hwnd_));
  }
  font_ = std::move(font);
}

void ControlDriver::SetFocus() {
  if (hwnd_ != nullptr) {
    ::SetFocus(hwnd_);
  }
}

Extent ControlDriver::PreferredSize() const {
  if (font_.Get() == nullptr) {
    return {};
  }
  return MeasureText(font_.Get(), text_);
}

bool ControlDriver::UnderCursor() const {
  POINT cursor{};
  return IsWindowVisible(hwnd_) != FALSE && GetCursorPos(&cursor) != FALSE &&
         WindowFromPoint(cursor) == hwnd_;
}

bool ControlDriver::MessageOnButton() const {
  const DWORD position = GetMessagePos();
  const POINT at{static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  return WindowFromPoint(at) == hwnd_;
}

void ControlDriver::PointerArrived() {
  pointer_inside_ = true;
  TRACKMOUSEEVENT track{};
  track.cbSize = sizeof(track);
  track.dwFlags = TME_LEAVE;
  track.hwndTrack = hwnd_;
  TrackMouseEvent(&track);
  sink_.NativeMouseEnter();
}

LRESULT CALLBACK ControlDriver::ButtonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  ControlDriver* driver = FromHandle(hwnd);
  if (driver == nullptr || driver->hwnd_ != hwnd) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return driver->HandleButton(message, wparam, lparam);
}

LRESULT ControlDriver::HandleButton(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_MOUSEMOVE:
      // A move queued before the button jumped away still arrives here; it
      // is an entry only if where it happened is on the button as it is now.
      if (!pointer_inside_ && MessageOnButton()) {
        PointerArrived();
      }
      break;
    case WM_MOUSELEAVE:
      pointer_inside_ = false;
      break;
    case kRecheckPointer:
      if (!pointer_inside_ && UnderCursor()) {
        PointerArrived();
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A press with no enter before it enters first; the press itself only
      // counts if the button is still under the pointer afterwards.
      if (!pointer_inside_) {
        PointerArrived();
        if (!MessageOnButton()) {
          return 0;
        }
      }
      break;
    default:
      break;
  }
  return CallWindowProcW(original_proc_, hwnd_, message, wparam, lparam);
}

}  // namespace gui::win32
