// The native window: style from the border, centring on show, stacking of
// the children, the focus chain and the system's close request.
#include "gui/backends/win32/window_driver.h"

#include <algorithm>
#include <string>

#include "gui/backends/win32/wide_text.h"
#include "gui/error.h"

namespace gui::win32 {

namespace {

// Runs a top-level window that keeps its own focus chain and centres itself when shown. The
// constructor passes its pointer through CreateWindowExW, WindowProc stores it in the user data,
// and messages then reach Handle. SetTabOrder supplies the handles that MoveFocus steps through
// when HandleKey sees Tab, and that Show uses to pick the first focus. last_focus_ is shared
// between SetTabOrder and the activation handling, so the focus survives a switch to another
// window. Bounds are used here as outer sizes, with no allowance for the frame.
struct FrameStyle {
  DWORD style;
  DWORD ex_style;
};

FrameStyle StyleOf(FormBorderStyle border) {
  constexpr DWORD kCaption = WS_CAPTION | WS_SYSMENU;
  switch (border) {
    case FormBorderStyle::None:
      return {WS_POPUP, 0};
    case FormBorderStyle::Single:
      return {WS_OVERLAPPED | kCaption | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0};
    case FormBorderStyle::Dialog:
      return {WS_POPUP | kCaption | DS_MODALFRAME, WS_EX_DLGMODALFRAME};
    case FormBorderStyle::ToolWindow:
      return {WS_POPUP | kCaption, WS_EX_TOOLWINDOW};
    case FormBorderStyle::SizeToolWin:
      return {WS_POPUP | kCaption | WS_THICKFRAME, WS_EX_TOOLWINDOW};
    // Shares the resizable style after the switch with a value outside the enumeration.
    case FormBorderStyle::Sizeable:
      break;
  }
  return {WS_OVERLAPPEDWINDOW, 0};
}

// The four centring positions are treated alike; with another position the window stays where its
// bounds put it.
bool Centred(WindowPosition position) {
  switch (position) {
    case WindowPosition::ScreenCenter:
    case WindowPosition::DesktopCenter:
    case WindowPosition::MainFormCenter:
    case WindowPosition::OwnerFormCenter:
      return true;
    default:
      return false;
  }
}

}  // namespace

WindowDriver::WindowDriver(ATOM window_class, const WindowSpec& params, WindowSink& sink)
    : sink_(sink), params_(params) {
  const FrameStyle frame = StyleOf(params.border);
  const std::wstring caption = Widen(params.caption);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the atom stands for the class name
  const auto* class_name = reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(window_class));
  // The object pointer travels as the creation parameter because WindowProc is already called
  // before this returns. If creation fails, the null handle leads to the exception below.
  hwnd_ = CreateWindowExW(frame.ex_style, class_name, caption.c_str(), frame.style | WS_CLIPCHILDREN,
                          params.bounds.left, params.bounds.top, params.bounds.width, params.bounds.height,
                          nullptr, nullptr, GetModuleHandleW(nullptr), this);
  if (hwnd_ == nullptr) {
    throw Error("Cannot create the window (system error " + std::to_string(GetLastError()) + ")");
  }
}

WindowDriver::~WindowDriver() {
  if (hwnd_ != nullptr) {
    // Detaches the object first, since DestroyWindow calls WindowProc again before it returns.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

std::unique_ptr<gui::ControlDriver> WindowDriver::CreateControl(ControlKind kind, std::string_view /*name*/,
                                                                ControlSink& sink) {
  auto control = std::make_unique<ControlDriver>(hwnd_, kind, sink);
  PlaceInStack(*control);
  return control;
}

// Buttons above labels, and among buttons the earlier one on top, whatever
// order the description lists them in.
void WindowDriver::PlaceInStack(const ControlDriver& control) {
  HWND child = control.Handle();
  if (child == nullptr) {
    return;
  }
  // A control that is not a button goes beneath everything placed so far. A button goes beneath
  // the last button, or on top if it is the first. Creating label A, button B, label C and button
  // D therefore gives B, D, A, C from top to bottom.
  HWND after = HWND_BOTTOM;
  if (control.Kind() == ControlKind::Button) {
    after = buttons_.empty() ? HWND_TOP : buttons_.back();
    buttons_.push_back(child);
  }
  SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void WindowDriver::SetTabOrder(std::span<gui::ControlDriver* const> order) {
  tab_order_.clear();
  for (gui::ControlDriver* control : order) {
    // The unqualified name is this backend's own driver class; an entry of another type, or a null
    // one, is left out of the chain.
    if (auto* native = dynamic_cast<ControlDriver*>(control); native != nullptr) {
      tab_order_.push_back(native->Handle());
    }
  }
  // Gives the first activation a target before a deactivation has recorded one. An empty order
  // clears it, so activation falls back to the default procedure.
  last_focus_ = tab_order_.empty() ? nullptr : tab_order_.front();
}

void WindowDriver::SetBounds(const Bounds& bounds) {
  params_.bounds = bounds;
  SetWindowPos(hwnd_, nullptr, bounds.left, bounds.top, bounds.width, bounds.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowDriver::SetCaption(std::string_view utf8) { SetWindowTextW(hwnd_, Widen(utf8).c_str()); }

void WindowDriver::Show() {
  RECT outer{};
  GetWindowRect(hwnd_, &outer);
  int left = outer.left;
  int top = outer.top;
  if (Centred(params_.position)) {
    // Centres the outer rectangle on the primary monitor: a 400 pixel wide window on a 1920 pixel
    // screen gets left = (1920 - 400) / 2 = 760.
    left = (GetSystemMetrics(SM_CXSCREEN) - (outer.right - outer.left)) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - (outer.bottom - outer.top)) / 2;
  }
  // The size arguments are zero because SWP_NOSIZE makes the system ignore them; moving and
  // showing in one call keeps the window from appearing at its old place first.
  SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  SetForegroundWindow(hwnd_);
  if (!tab_order_.empty()) {
    ::SetFocus(tab_order_.front());
  }
  UpdateWindow(hwnd_);
}

void WindowDriver::Hide() { ShowWindow(hwnd_, SW_HIDE); }

bool WindowDriver::HandleKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) {
    return false;
  }
  if (message.wParam == VK_TAB) {
    // GetKeyState is negative while Shift is held, which reverses the direction.
    MoveFocus(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  if (message.wParam == VK_RETURN) {
    ControlDriver* focused = ControlDriver::FromHandle(GetFocus());
    // The parent check keeps this window from activating a button that belongs to another one.
    if (focused != nullptr && focused->Kind() == ControlKind::Button &&
        GetParent(focused->Handle()) == hwnd_) {
      focused->Activate();
      return true;
    }
  }
  return false;
}

void WindowDriver::MoveFocus(bool backwards) {
  if (tab_order_.empty()) {
    return;
  }
  const auto count = static_cast<std::ptrdiff_t>(tab_order_.size());
  const auto found = std::ranges::find(tab_order_, GetFocus());
  std::ptrdiff_t next = 0;
  // When the focus is outside the chain, Tab enters at the first stop and Shift+Tab at the last.
  if (found == tab_order_.end()) {
    next = backwards ? count - 1 : 0;
  } else {
    const std::ptrdiff_t at = found - tab_order_.begin();
    // Adding count - 1 steps back without a negative dividend. With three stops, back from 0 gives
    // (0 + 2) % 3 = 2, and forward from 2 gives 3 % 3 = 0.
    next = (at + (backwards ? count - 1 : 1)) % count;
  }
  ::SetFocus(tab_order_[static_cast<std::size_t>(next)]);
}

LRESULT CALLBACK WindowDriver::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  auto* self = reinterpret_cast<WindowDriver*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Covers messages sent before WM_NCCREATE as well as those sent after the destructor has cleared
  // the user data.
  if (self == nullptr) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  // Handle needs the handle for its default processing, and messages arrive before CreateWindowExW
  // has returned it.
  if (self->hwnd_ == nullptr) {
    self->hwnd_ = hwnd;
  }
  return self->Handle(message, wparam, lparam);
}

LRESULT WindowDriver::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      // Only control notifications carry a window handle here; the high word of wparam is the
      // notification code.
      if (lparam != 0) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        ControlDriver::OnCommand(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
        return 0;
      }
      break;
    case WM_CLOSE:
      // The layer decides; it hides the window and ends the loop.
      sink_.NativeCloseRequest();
      // The default procedure would destroy the window, so the message ends here.
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Only a direct child is remembered; if the focus is elsewhere, the earlier value stays.
        if (focus != nullptr && GetParent(focus) == hwnd_) {
          last_focus_ = focus;
        }
      } else if (last_focus_ != nullptr) {
        ::SetFocus(last_focus_);
        // Skips the default handling, which would move the focus to the window itself.
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace gui::win32
