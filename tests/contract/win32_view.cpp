// The contract's view of the Win32 back end: window and child rectangles,
// the children's z-order and the focus from user32, the pointer through
// SendInput and Tab through the back end's own message loop.
#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "display_view.h"
#include "gui/backends/win32/win32_api.h"
#include "gui/backends/win32/win32_text.h"

namespace contract {

namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t kWindowClass[] = L"SurveyForm";

std::string Narrow(const std::wstring& wide) {
  std::string text;
  for (const wchar_t c : wide) {
    text += static_cast<char>(c < 0x80 ? c : L'?');
  }
  return text;
}

std::string TextOf(HWND hwnd) {
  wchar_t text[128] = {};
  GetWindowTextW(hwnd, text, static_cast<int>(std::size(text)));
  return Narrow(text);
}

bool IsButton(HWND hwnd) {
  wchar_t name[32] = {};
  GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
  return lstrcmpiW(name, WC_BUTTONW) == 0;
}

INPUT Mouse(DWORD flags, LONG dx = 0, LONG dy = 0) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.dwFlags = flags;
  return input;
}

class Win32View final : public DisplayView {
 public:
  explicit Win32View(gui::Backend& backend) : backend_(backend) {
    // Wine starts out believing the pointer at 0,0 whatever the display's
    // own pointer says: a real move makes both agree.
    MoveScreen({1, 1});
    MoveScreen({0, 0});
  }

  std::optional<gui::Bounds> WindowPlace() override;
  std::optional<gui::Bounds> OuterRect() override;
  std::optional<gui::Bounds> ControlRect(std::string_view name) override;
  std::vector<std::string> StackingOrder() override;
  std::string ButtonAt(Point client) override;
  std::string Focused() override;
  void PointerTo(Point client) override;
  void Press() override;
  // SendInput makes a touch only through the touch injection API, which Wine lacks; a mouse press always
  // follows a move.
  [[nodiscard]] bool Tap(Point /*client*/) override { return false; }
  void Tab(bool backwards) override;

 private:
  // Sent, posted and input messages alike, as the program's loop would.
  void Pump() override;
  void Pause() override { Sleep(2); }
  bool TakeShown(std::string_view caption) override;
  void MoveScreen(POINT screen);
  [[nodiscard]] HWND Child(std::string_view name) const;

  gui::Backend& backend_;
  HWND window_ = nullptr;
};

void Win32View::Pump() {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
    if (message.message != WM_QUIT) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

bool Win32View::TakeShown(std::string_view caption) {
  HWND found = FindWindowW(kWindowClass, gui::win32::Widen(caption).c_str());
  window_ = found != nullptr && IsWindowVisible(found) != FALSE ? found : nullptr;
  return window_ != nullptr;
}

std::optional<gui::Bounds> Win32View::WindowPlace() {
  RECT outer{};
  RECT client{};
  if (window_ == nullptr || GetWindowRect(window_, &outer) == FALSE ||
      GetClientRect(window_, &client) == FALSE) {
    return std::nullopt;
  }
  return gui::Bounds{outer.left, outer.top, client.right - client.left, client.bottom - client.top};
}

std::optional<gui::Bounds> Win32View::OuterRect() {
  RECT outer{};
  if (window_ == nullptr || GetWindowRect(window_, &outer) == FALSE) {
    return std::nullopt;
  }
  return gui::Bounds{outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

std::vector<std::string> Win32View::StackingOrder() {
  std::vector<std::string> names;
  if (window_ != nullptr) {
    for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      names.push_back(TextOf(child));
    }
  }
  return names;
}

HWND Win32View::Child(std::string_view name) const {
  if (window_ == nullptr) {
    return nullptr;
  }
  for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (TextOf(child) == name) {
      return child;
    }
  }
  return nullptr;
}

std::optional<gui::Bounds> Win32View::ControlRect(std::string_view name) {
  HWND child = Child(name);
  RECT rect{};
  if (child == nullptr || GetWindowRect(child, &rect) == FALSE) {
    return std::nullopt;
  }
  MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&rect), 2);
  return gui::Bounds{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The child on top of the z-order at the point, as the system picks it.
std::string Win32View::ButtonAt(Point client) {
  RECT area{};
  if (window_ == nullptr || GetClientRect(window_, &area) == FALSE || client.x < 0 || client.y < 0 ||
      client.x >= area.right || client.y >= area.bottom) {
    return "";
  }
  HWND hit = ChildWindowFromPointEx(window_, POINT{client.x, client.y}, CWP_SKIPINVISIBLE);
  return hit != nullptr && hit != window_ && IsButton(hit) ? TextOf(hit) : "";
}

std::string Win32View::Focused() {
  HWND focus = GetFocus();
  return focus != nullptr && GetParent(focus) == window_ ? TextOf(focus) : "";
}

void Win32View::MoveScreen(POINT screen) {
  // Absolute coordinates run from 0 to 65535 over the primary screen and
  // are scaled back with truncation: round up to land on the pixel.
  const LONG width = GetSystemMetrics(SM_CXSCREEN);
  const LONG height = GetSystemMetrics(SM_CYSCREEN);
  INPUT move = Mouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, (screen.x * 65536 + width - 1) / width,
                     (screen.y * 65536 + height - 1) / height);
  SendInput(1, &move, sizeof(INPUT));
  const auto deadline = Clock::now() + std::chrono::seconds(2);
  POINT now{};
  while (GetCursorPos(&now) != FALSE && (now.x != screen.x || now.y != screen.y) && Clock::now() < deadline) {
    Pump();
    Sleep(1);
  }
}

void Win32View::PointerTo(Point client) {
  POINT screen{client.x, client.y};
  ClientToScreen(window_, &screen);
  MoveScreen(screen);
}

void Win32View::Press() {
  INPUT clicks[] = {Mouse(MOUSEEVENTF_LEFTDOWN), Mouse(MOUSEEVENTF_LEFTUP)};
  SendInput(2, clicks, sizeof(INPUT));
}

// Shift held in the thread's key state, Tab posted to the focused control
// and the back end's loop run over it, which routes it to the window.
void Win32View::Tab(bool backwards) {
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  BYTE held[256] = {};
  std::copy(std::begin(keys), std::end(keys), std::begin(held));
  held[VK_SHIFT] = backwards ? 0x80 : 0;
  SetKeyboardState(held);
  HWND target = GetFocus() != nullptr ? GetFocus() : window_;
  const LPARAM first_press = static_cast<LPARAM>(MapVirtualKeyW(VK_TAB, MAPVK_VK_TO_VSC) << 16U) | 1;
  PostMessageW(target, WM_KEYDOWN, VK_TAB, first_press);
  // The loop ends once it has taken every posted message.
  PostQuitMessage(0);
  backend_.Run();
  SetKeyboardState(keys);
}

}  // namespace

std::unique_ptr<NativeView> MakeNativeView(gui::Backend& backend) {
  return std::make_unique<Win32View>(backend);
}

}  // namespace contract
