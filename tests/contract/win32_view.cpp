// The contract's view of the Win32 back end: window and child rectangles,
// the children's z-order and the focus from user32, the pointer through
// SendInput and Tab through the back end's own message loop.
#include <algorithm>
#include <chrono>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "display_view.h"
#include "gui/backends/win32/win32_api.h"
#include "gui/backends/win32/win32_text.h"
// After windows.h.
// clang-format off
#include <ole2.h>
#include <oleacc.h>
// clang-format on

namespace contract {

namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t kWindowClass[] = L"GuiForm";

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

// A window's outer top-left on the screen and its client size.
std::optional<gui::Bounds> PlaceOf(HWND hwnd) {
  RECT outer{};
  RECT client{};
  if (GetWindowRect(hwnd, &outer) == FALSE || GetClientRect(hwnd, &client) == FALSE) {
    return std::nullopt;
  }
  return gui::Bounds{outer.left, outer.top, client.right - client.left, client.bottom - client.top};
}

// A child's rectangle in its parent's client coordinates.
std::optional<gui::Bounds> ChildRect(HWND child) {
  RECT rect{};
  if (GetWindowRect(child, &rect) == FALSE) {
    return std::nullopt;
  }
  MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return gui::Bounds{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

bool IsForm(HWND hwnd) {
  wchar_t name[32] = {};
  GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
  return lstrcmpW(name, kWindowClass) == 0;
}

// Where each window of the program was when the system showed it: the
// thread's hook runs inside the call that showed it, before anything else
// can move the window.
std::map<HWND, gui::Bounds> g_first_shown;
// Where each control was when it said its state changed. The hook runs in
// context, inside the call that said it, before anything else can move the
// control.
std::map<HWND, gui::Bounds> g_state_changed_at;

LRESULT CALLBACK AfterMessage(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    const auto& sent = *reinterpret_cast<const CWPRETSTRUCT*>(lparam);
    if (sent.message == WM_WINDOWPOSCHANGED && IsForm(sent.hwnd) &&
        (reinterpret_cast<const WINDOWPOS*>(sent.lParam)->flags & SWP_SHOWWINDOW) != 0) {
      if (const auto place = PlaceOf(sent.hwnd)) {
        g_first_shown.try_emplace(sent.hwnd, *place);
      }
    } else if (sent.message == WM_NCDESTROY) {
      g_first_shown.erase(sent.hwnd);
      g_state_changed_at.erase(sent.hwnd);
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void CALLBACK StateChanged(HWINEVENTHOOK /*hook*/, DWORD event, HWND hwnd, LONG object, LONG child,
                           DWORD /*thread*/, DWORD /*time*/) {
  if (event == EVENT_OBJECT_STATECHANGE && object == OBJID_CLIENT && child == CHILDID_SELF &&
      hwnd != nullptr) {
    if (const auto rect = ChildRect(hwnd)) {
      g_state_changed_at.insert_or_assign(hwnd, *rect);
    }
  }
}

class Win32View final : public DisplayView {
 public:
  explicit Win32View(gui::Backend& backend)
      : backend_(backend),
        com_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))),
        shows_(SetWindowsHookExW(WH_CALLWNDPROCRET, &AfterMessage, nullptr, GetCurrentThreadId())),
        states_(SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, GetModuleHandleW(nullptr),
                                &StateChanged, GetCurrentProcessId(), GetCurrentThreadId(),
                                WINEVENT_INCONTEXT)) {
    // Wine starts out believing the pointer at 0,0 whatever the display's
    // own pointer says: a real move makes both agree.
    MoveScreen({1, 1});
    MoveScreen({0, 0});
  }
  ~Win32View() override {
    Forget();
    if (states_ != nullptr) {
      UnhookWinEvent(states_);
    }
    if (shows_ != nullptr) {
      UnhookWindowsHookEx(shows_);
    }
    if (com_) {
      CoUninitialize();
    }
  }

  std::optional<gui::Bounds> WindowPlace() override;
  std::optional<gui::Bounds> OuterRect() override;
  std::optional<gui::Bounds> ControlRect(std::string_view name) override;
  std::optional<gui::Bounds> FirstShownPlace() override;
  // The MSAA state of the control's client object: neither off screen nor
  // invisible.
  std::optional<bool> Exposed(std::string_view name) override;
  [[nodiscard]] bool TellsPlaceAtExposureChange() const override { return true; }
  // Where it was when it raised its last state-change event.
  std::optional<gui::Bounds> PlaceAtExposureChange(std::string_view name) override;
  std::vector<std::string> StackingOrder() override;
  std::string ButtonAt(Point client) override;
  std::string Focused() override;
  void PointerTo(Point client) override;
  void Press() override;
  // SendInput makes a touch only through the touch injection API, which Wine lacks; a mouse press always
  // follows a move.
  [[nodiscard]] bool Tap(Point /*client*/) override { return false; }
  void Tab(bool backwards) override;
  // The message box's title and its static texts, read from a timer that
  // runs inside the box's own loop, then its OK button clicked.
  std::optional<ShownMessage> ReadMessage(const std::function<void()>& show) override;

 private:
  // Sent, posted and input messages alike, as the program's loop would.
  void Pump() override;
  void Pause() override { Sleep(2); }
  bool TakeShown(std::string_view caption) override;
  void MoveScreen(POINT screen);
  [[nodiscard]] HWND Child(std::string_view name) const;
  void Forget();

  gui::Backend& backend_;
  bool com_;
  HHOOK shows_;
  HWINEVENTHOOK states_;
  HWND window_ = nullptr;
  // The accessible objects read so far, kept while the window is.
  std::map<std::string, IAccessible*, std::less<>> accessibles_;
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

void Win32View::Forget() {
  for (auto& [name, accessible] : accessibles_) {
    accessible->Release();
  }
  accessibles_.clear();
}

bool Win32View::TakeShown(std::string_view caption) {
  Forget();
  HWND found = FindWindowW(kWindowClass, gui::win32::Widen(caption).c_str());
  window_ = found != nullptr && IsWindowVisible(found) != FALSE ? found : nullptr;
  return window_ != nullptr;
}

std::optional<gui::Bounds> Win32View::WindowPlace() {
  return window_ != nullptr ? PlaceOf(window_) : std::nullopt;
}

std::optional<gui::Bounds> Win32View::FirstShownPlace() {
  const auto it = g_first_shown.find(window_);
  return it != g_first_shown.end() ? std::optional(it->second) : std::nullopt;
}

std::optional<bool> Win32View::Exposed(std::string_view name) {
  auto kept = accessibles_.find(name);
  if (kept == accessibles_.end()) {
    HWND child = Child(name);
    IAccessible* accessible = nullptr;
    if (child == nullptr ||
        FAILED(AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))) ||
        accessible == nullptr) {
      return std::nullopt;
    }
    kept = accessibles_.emplace(std::string(name), accessible).first;
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT state{};
  if (FAILED(kept->second->get_accState(self, &state)) || state.vt != VT_I4) {
    return std::nullopt;
  }
  return (state.lVal & (STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE)) == 0;
}

std::optional<gui::Bounds> Win32View::PlaceAtExposureChange(std::string_view name) {
  const auto it = g_state_changed_at.find(Child(name));
  return it != g_state_changed_at.end() ? std::optional(it->second) : std::nullopt;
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
  return child != nullptr ? ChildRect(child) : std::nullopt;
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

// What the timer found; a timer callback takes no data of its own.
std::optional<ShownMessage> g_message;

BOOL CALLBACK FindMessageBox(HWND hwnd, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
  if (lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(hwnd) != FALSE) {
    *reinterpret_cast<HWND*>(found) = hwnd;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK AddStaticText(HWND hwnd, LPARAM text) {
  wchar_t name[16] = {};
  GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
  auto& shown = *reinterpret_cast<std::string*>(text);
  if (lstrcmpiW(name, L"Static") == 0 && GetWindowTextLengthW(hwnd) > 0) {
    wchar_t part[512] = {};
    GetWindowTextW(hwnd, part, static_cast<int>(std::size(part)));
    if (!shown.empty()) {
      shown += '\n';
    }
    shown += Narrow(part);
  }
  return TRUE;
}

void CALLBACK ReadAndDismiss(HWND /*hwnd*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), &FindMessageBox, reinterpret_cast<LPARAM>(&box));
  if (box == nullptr) {
    return;
  }
  KillTimer(nullptr, timer);
  ShownMessage shown;
  shown.title = TextOf(box);
  EnumChildWindows(box, &AddStaticText, reinterpret_cast<LPARAM>(&shown.text));
  g_message = shown;
  PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
}

std::optional<ShownMessage> Win32View::ReadMessage(const std::function<void()>& show) {
  g_message.reset();
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, &ReadAndDismiss);
  show();
  KillTimer(nullptr, timer);
  return g_message;
}

}  // namespace

std::unique_ptr<NativeView> MakeNativeView(gui::Backend& backend) {
  return std::make_unique<Win32View>(backend);
}

}  // namespace contract
