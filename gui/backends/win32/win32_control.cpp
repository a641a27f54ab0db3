// Buttons and labels: geometry, text, fonts, and what the pointer does on a
// button.
#include "gui/backends/win32/win32_control.h"

#include "gui/backends/win32/win32_accessible.h"
#include "gui/backends/win32/win32_text.h"

namespace gui::win32 {

namespace {

// The system's window class of a kind of control, and its style.
struct NativeClass {
  const wchar_t* name;
  DWORD style;
};

NativeClass ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button:
      return {WC_BUTTONW, BS_PUSHBUTTON};
    case ControlKind::Label:
      return {WC_STATICW, SS_LEFTNOWORDWRAP};
  }
  return {nullptr, 0};
}

HWND CreateChild(HWND parent, const ControlSpec& params) {
  const NativeClass native = ClassOf(params.kind);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS |
                      (params.tab_stop ? DWORD{WS_TABSTOP} : DWORD{0}) | native.style;
  const Bounds& b = params.bounds;
  return CreateWindowExW(0, native.name, Widen(params.text).c_str(), style, b.left, b.top, b.width, b.height,
                         parent, nullptr, GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

Win32Control::Win32Control(HWND parent, const ControlSpec& params, ControlSink& sink, FontCache& fonts,
                           Win32Pointer& pointer)
    : hwnd_(CreateChild(parent, params)), kind_(params.kind), sink_(sink), fonts_(fonts), pointer_(pointer) {
  if (hwnd_ == nullptr) {
    return;
  }
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // Before the window is shown there is nothing to repaint.
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Get(params.font)), FALSE);
  // Subclassed through the window procedure itself: comctl32's subclass
  // helper keeps its data in a window property, which under Wine is a
  // round trip to the server for every message.
  const WNDPROC proc = kind_ == ControlKind::Button ? &Win32Control::ButtonProc : &Win32Control::LabelProc;
  original_proc_ = reinterpret_cast<WNDPROC>(  // NOLINT(performance-no-int-to-ptr)
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

Win32Control::~Win32Control() {
  if (hwnd_ != nullptr) {
    if (original_proc_ != nullptr) {
      SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_proc_));
    }
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

Win32Control* Win32Control::FromHandle(HWND hwnd) {
  if (hwnd == nullptr) {
    return nullptr;
  }
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  return reinterpret_cast<Win32Control*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void Win32Control::OnCommand(HWND control, WORD code) {
  Win32Control* driver = FromHandle(control);
  if (driver != nullptr && driver->kind_ == ControlKind::Button && code == BN_CLICKED) {
    driver->sink_.NativeClick();
  }
}

void Win32Control::SetBounds(const Bounds& bounds) {
  if (hwnd_ == nullptr) {
    return;
  }
  SetWindowPos(hwnd_, nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Control::SetText(std::string_view utf8) {
  if (hwnd_ != nullptr) {
    SetWindowTextW(hwnd_, Widen(utf8).c_str());
  }
}

void Win32Control::SetFont(const FontSpec& font) {
  if (hwnd_ != nullptr) {
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Get(font)), IsWindowVisible(hwnd_));
  }
}

void Win32Control::SetFocus() {
  if (hwnd_ != nullptr) {
    ::SetFocus(hwnd_);
  }
}

// The system's own object for a STATIC calls it visible wherever it lies;
// only the layer knows it is out of view. Screen readers re-read the state
// on the change event.
void Win32Control::SetInView(bool in_view) {
  if (hwnd_ != nullptr) {
    in_view_ = in_view;
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, hwnd_, OBJID_CLIENT, CHILDID_SELF);
  }
}

bool Win32Control::OutOfView(HWND hwnd) {
  const Win32Control* driver = FromHandle(hwnd);
  return driver != nullptr && driver->hwnd_ == hwnd && !driver->in_view_;
}

LRESULT CALLBACK Win32Control::LabelProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Win32Control* driver = FromHandle(hwnd);
  if (driver == nullptr || driver->hwnd_ != hwnd) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  // Every label's object is wrapped, in view or not: a screen reader keeps
  // the object it was given, and the wrapper asks the view each time.
  if (message == WM_GETOBJECT && static_cast<DWORD>(lparam) == static_cast<DWORD>(OBJID_CLIENT)) {
    if (const LRESULT object = OffscreenClientObject(hwnd, wparam, &Win32Control::OutOfView); object != 0) {
      return object;
    }
  }
  return CallWindowProcW(driver->original_proc_, hwnd, message, wparam, lparam);
}

LRESULT CALLBACK Win32Control::ButtonProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Win32Control* driver = FromHandle(hwnd);
  if (driver == nullptr || driver->hwnd_ != hwnd) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  return driver->HandleButton(message, wparam, lparam);
}

LRESULT Win32Control::HandleButton(UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SETFOCUS) {
    sink_.NativeFocused();
  }
  // A press the layer spends never reaches the button: no capture, no
  // focus, no click.
  if (!pointer_.Dispatch(hwnd_, message, lparam, &sink_)) {
    return 0;
  }
  return CallWindowProcW(original_proc_, hwnd_, message, wparam, lparam);
}

}  // namespace gui::win32
