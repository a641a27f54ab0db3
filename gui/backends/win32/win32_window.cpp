// The native window: style from the border, the size of its frame,
// stacking of the children, Tab and the system's close request.
#include "gui/backends/win32/win32_window.h"

#include <algorithm>
#include <string>

#include "gui/backends/win32/win32_text.h"
#include "gui/error.h"

namespace gui::win32 {

namespace {

// Creates a top-level window and carries calls and messages between it and the layer. The
// constructor hands its own pointer to CreateWindowExW; WindowProc stores it in the window's user
// data on WM_NCCREATE and from then on routes messages to Handle. Handle feeds pointer messages to
// pointer_ and the close request to sink_, while HandleKey works on a raw MSG outside that path.
// Bounds come in as client sizes and pass through OuterRect, which depends on the styles fixed at
// construction. Child controls are ranked in stack_, which mirrors their native order.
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
    // Leaves the switch for the resizable style below, which also serves a value outside the
    // enumeration.
    case FormBorderStyle::Sizeable:
      break;
  }
  return {WS_OVERLAPPEDWINDOW, 0};
}

Bounds FromRect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

}  // namespace

Win32Window::Win32Window(ATOM window_class, const WindowSpec& params, WindowSink& sink)
    : sink_(sink), pointer_(sink) {
  const FrameStyle frame = StyleOf(params.border);
  // OuterRect reads both style members, so they must be set before it is called below.
  // WS_CLIPCHILDREN keeps the window's own painting out of the areas its children cover.
  style_ = frame.style | WS_CLIPCHILDREN;
  ex_style_ = frame.ex_style;
  const std::wstring caption = Widen(params.caption);
  const RECT outer = OuterRect(params.bounds);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the atom stands for the class name
  const auto* class_name = reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(window_class));
  // The system sends messages while this call is still running, before hwnd_ is assigned; passing
  // this as the last argument lets WindowProc find the object that early.
  hwnd_ = CreateWindowExW(ex_style_, class_name, caption.c_str(), style_, outer.left, outer.top,
                          outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                          GetModuleHandleW(nullptr), this);
  if (hwnd_ == nullptr) {
    throw Error("Cannot create the window (system error " + std::to_string(GetLastError()) + ")");
  }
  pointer_.Attach(hwnd_);
}

Win32Window::~Win32Window() {
  if (hwnd_ != nullptr) {
    // DestroyWindow sends its last messages synchronously. With the user data cleared first,
    // WindowProc gives them to the default procedure and not to an object that is being destroyed.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

RECT Win32Window::OuterRect(const Bounds& bounds) const {
  RECT client{0, 0, bounds.width, bounds.height};
  // The adjusted rectangle has a negative left and top, so only its differences count. If the
  // frame adds 8 pixels at the sides and bottom and 31 at the top, a 400 by 300 client at 100,50
  // gives 100,50 to 516,389.
  AdjustWindowRectEx(&client, style_, FALSE, ex_style_);
  // Left/Top are the outer corner; the client area lies inside the frame.
  return {bounds.left, bounds.top, bounds.left + client.right - client.left,
          bounds.top + client.bottom - client.top};
}

std::unique_ptr<ControlDriver> Win32Window::CreateControl(const ControlSpec& params, ControlSink& sink) {
  auto control = std::make_unique<Win32Control>(hwnd_, params, sink, fonts_, pointer_);
  PlaceInStack(control->Handle(), params.stacking);
  return control;
}

// Child windows are hit-tested and drawn top first: each new one goes just
// below the lowest sibling ranked above it.
void Win32Window::PlaceInStack(HWND child, std::int32_t stacking) {
  if (child == nullptr) {
    return;
  }
  // stack_ stays sorted by falling rank, and the strict comparison puts a tie below its equals:
  // with 30, 20, 20, 10 a new 20 goes just before the 10.
  const auto below = std::ranges::find_if(stack_, [&](const auto& entry) { return entry.first < stacking; });
  // SetWindowPos puts a window directly beneath the one it is given, hence the entry before the
  // insertion point; with none there, the child becomes the topmost.
  HWND after = below == stack_.begin() ? HWND_TOP : std::prev(below)->second;
  stack_.insert(below, {stacking, child});
  SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

Extent Win32Window::MeasureText(std::string_view utf8, const FontSpec& font) {
  // Uses the font cache that CreateControl also hands to the controls.
  return win32::MeasureText(fonts_.Get(font), Widen(utf8));
}

// Windows places only on the primary monitor's coordinates, which start
// at 0,0; the virtual screen holds every monitor.
ScreenGeometry Win32Window::Screen() {
  ScreenGeometry screen;
  screen.monitor = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  screen.desktop = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                    GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  RECT work{};
  // If the system does not report a work area, the whole primary monitor stands in for it.
  screen.work_area =
      SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) != FALSE ? FromRect(work) : screen.monitor;
  // Adjusting an empty rectangle leaves the frame's thickness alone. Left and top come out
  // negative, so -8, -31, 8, 8 becomes 8, 31, 8, 8.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, style_, FALSE, ex_style_);
  screen.frame = {-frame.left, -frame.top, frame.right, frame.bottom};
  return screen;
}

void Win32Window::SetBounds(const Bounds& bounds) {
  const RECT outer = OuterRect(bounds);
  SetWindowPos(hwnd_, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::SetCaption(std::string_view utf8) { SetWindowTextW(hwnd_, Widen(utf8).c_str()); }

void Win32Window::Show() {
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
  SetForegroundWindow(hwnd_);
  // Paints at once instead of waiting for the message loop to get to WM_PAINT.
  UpdateWindow(hwnd_);
}

void Win32Window::Hide() { ShowWindow(hwnd_, SW_HIDE); }

bool Win32Window::HandleKey(const MSG& message) {
  if (message.message != WM_KEYDOWN) {
    return false;
  }
  if (message.wParam == VK_TAB) {
    sink_.NativeTab(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  // A BUTTON takes Space itself, not Enter.
  return message.wParam == VK_RETURN && sink_.NativeEnterKey();
}

LRESULT CALLBACK Win32Window::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE, when no object is stored
  // yet.
  if (self == nullptr) {
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  // During CreateWindowExW the member is still null, yet Handle passes it to the default
  // procedure, so it is filled in here first.
  if (self->hwnd_ == nullptr) {
    self->hwnd_ = hwnd;
  }
  return self->Handle(message, wparam, lparam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wparam, LPARAM lparam) {
  // A press on the window itself leads to nothing the system does.
  static_cast<void>(pointer_.Dispatch(hwnd_, message, lparam, nullptr));
  switch (message) {
    case WM_COMMAND:
      if (lparam != 0) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr)
        Win32Control::OnCommand(reinterpret_cast<HWND>(lparam), HIWORD(wparam));
        return 0;
      }
      break;
    case WM_CLOSE:
      // The layer decides; it hides the window and ends the loop.
      sink_.NativeCloseRequest();
      return 0;
    case WM_ACTIVATE:
      // The default gives the focus to the window itself, not to the
      // control that had it.
      if (LOWORD(wparam) != WA_INACTIVE && sink_.NativeActivated()) {
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wparam, lparam);
}

}  // namespace gui::win32
