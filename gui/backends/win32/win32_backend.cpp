// Registers the window class, loads MAINICON and runs the message loop.
#include "gui/backends/win32/win32_backend.h"

#include <chrono>
#include <string>
#include <string_view>

#include "gui/backends/win32/win32_resource.h"
#include "gui/backends/win32/win32_text.h"
#include "gui/backends/win32/win32_window.h"
#include "gui/error.h"
#include "gui/platform.h"

namespace gui {

std::unique_ptr<Backend> PlatformBackend() { return std::make_unique<win32::Win32Backend>(); }

// The C++ runtime's steady clock, in 1 ms steps: the system's tick count
// moves in 10 to 16 ms steps, and a handler that waits for it spins until
// the tick moves on.
std::uint32_t PlatformTickCount() {
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// The exe's file name, as UTF-8.
std::string_view PlatformProgramName() {
  static const std::string name = [] {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
      if (length < path.size()) {
        path.resize(length);
        break;
      }
      path.resize(path.size() * 2);
    }
    std::wstring_view file = path;
    file = file.substr(file.find_last_of(L"\\/") + 1);
    file = file.substr(0, file.rfind(L'.'));
    const int wide = static_cast<int>(file.size());
    std::string utf8(static_cast<std::size_t>(
                         WideCharToMultiByte(CP_UTF8, 0, file.data(), wide, nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, file.data(), wide, utf8.data(), static_cast<int>(utf8.size()), nullptr,
                        nullptr);
    return utf8;
  }();
  return name;
}

}  // namespace gui

namespace gui::win32 {

namespace {
constexpr wchar_t kClassName[] = L"GuiForm";

HICON LoadAppIcon(HINSTANCE instance, int size_metric) {
  const int size = GetSystemMetrics(size_metric);
  return static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, size, size, 0));
}
}  // namespace

Win32Backend::~Win32Backend() {
  for (HICON icon : {big_icon_, small_icon_}) {
    if (icon != nullptr) {
      DestroyIcon(icon);
    }
  }
}

void Win32Backend::Initialize() {
  if (window_class_ != 0) {
    return;
  }
  instance_ = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof(controls);
  controls.dwICC = ICC_STANDARD_CLASSES;
  InitCommonControlsEx(&controls);

  big_icon_ = LoadAppIcon(instance_, SM_CXICON);
  small_icon_ = LoadAppIcon(instance_, SM_CXSMICON);

  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = &Win32Window::WindowProc;
  window_class.hInstance = instance_;
  // The class icons serve every window of the class, converted once by Wine.
  window_class.hIcon = big_icon_;
  window_class.hIconSm = small_icon_;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): system colour index + 1, as GDI wants it
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  window_class.lpszClassName = kClassName;
  window_class_ = RegisterClassExW(&window_class);
  if (window_class_ == 0) {
    throw Error("Cannot register the window class (system error " + std::to_string(GetLastError()) + ")");
  }
}

std::unique_ptr<WindowDriver> Win32Backend::CreateWindow(const WindowSpec& params, WindowSink& sink) {
  return std::make_unique<Win32Window>(window_class_, params, sink);
}

bool Win32Backend::RouteKey(const MSG& message) const {
  if (message.hwnd == nullptr) {
    return false;
  }
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  if (root == nullptr || GetClassLongPtrW(root, GCW_ATOM) != window_class_) {
    return false;
  }
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  auto* window = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(root, GWLP_USERDATA));
  return window != nullptr && window->HandleKey(message);
}

void Win32Backend::Run() {
  if (quit_requested_) {
    quit_requested_ = false;
    return;
  }
  running_ = true;
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (RouteKey(message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  running_ = false;
}

// Outside the loop a posted WM_QUIT would linger and end the next modal
// loop (a message box) at once, so it is only remembered.
void Win32Backend::Quit() {
  if (running_) {
    PostQuitMessage(0);
  } else {
    quit_requested_ = true;
  }
}

void Win32Backend::ShowError(std::string_view title, std::string_view message) {
  MessageBoxW(nullptr, Widen(message).c_str(), Widen(title).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

std::optional<std::string_view> Win32Backend::FindResource(std::string_view name) const {
  return ExecutableResource(name);
}

// Windows stretches a program that does not declare itself DPI-aware and
// tells it 96; Wine hands it the real DPI and larger system fonts instead.
double Win32Backend::TextScale() const {
  HDC screen = GetDC(nullptr);
  const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen != nullptr) {
    ReleaseDC(nullptr, screen);
  }
  return dpi > 0 ? dpi / 96.0 : 1.0;
}

}  // namespace gui::win32
