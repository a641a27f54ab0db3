// Starting the program, finding its windows and reading their children.
#include "survey_process.h"

#include <algorithm>

namespace e2e {

std::string Utf8(const std::wstring& wide) {
  // WideCharToMultiByte fails on a length of 0, so empty text is answered here.
  if (wide.empty()) {
    return {};
  }
  const int length = static_cast<int>(wide.size());
  // The first call only measures. With an explicit length no terminator is counted, so the string
  // gets exactly the converted bytes.
  const int needed = WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(std::max(needed, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, out.data(), needed, nullptr, nullptr);
  return out;
}

SurveyProcess::SurveyProcess(const std::wstring& exe, bool detached_std) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  if (detached_std) {
    // The three handles in the zeroed struct stay null, and this flag makes the child take them as
    // they are.
    startup.dwFlags = STARTF_USESTDHANDLES;
  }
  PROCESS_INFORMATION info{};
  // The quotes keep a path with spaces as one argument. The string must be writable, since
  // CreateProcessW may modify it.
  std::wstring command = L"\"" + exe + L"\"";
  if (CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &info) != FALSE) {
    process_ = info.hProcess;
    id_ = info.dwProcessId;
    CloseHandle(info.hThread);
  }
}

SurveyProcess::~SurveyProcess() {
  if (process_ != nullptr) {
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) {
      TerminateProcess(process_, 99);
      // TerminateProcess returns before the process has ended, so give it up to five seconds to
      // go.
      WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
  }
}

namespace {
// Carries the search through EnumWindows' single LPARAM. The strings are borrowed from
// WaitForWindow's arguments and must outlive the enumeration.
struct WindowQuery {
  DWORD pid;
  const std::wstring* caption;
  const std::wstring* class_name;
  HWND found;
};

std::wstring TextOf(HWND hwnd) {
  wchar_t buffer[512] = {};
  GetWindowTextW(hwnd, buffer, 512);
  return buffer;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t buffer[256] = {};
  GetClassNameW(hwnd, buffer, 256);
  return buffer;
}

// TRUE continues the enumeration and FALSE ends it at the first match. An empty caption or class
// name matches any window.
BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM param) {
  auto& query = *reinterpret_cast<WindowQuery*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != query.pid || IsWindowVisible(hwnd) == FALSE) {
    return TRUE;
  }
  if ((!query.caption->empty() && TextOf(hwnd) != *query.caption) ||
      (!query.class_name->empty() && ClassOf(hwnd) != *query.class_name)) {
    return TRUE;
  }
  query.found = hwnd;
  return FALSE;
}
}  // namespace

HWND SurveyProcess::WaitForWindow(const std::wstring& caption, const std::wstring& class_name,
                                  std::chrono::milliseconds timeout) {
  WindowQuery query{id_, &caption, &class_name, nullptr};
  WaitUntil(
      [&] {
        // Each poll lists the windows afresh, so one that opens or gets its caption later is still
        // found; on timeout the result stays null.
        EnumWindows(&MatchWindow, reinterpret_cast<LPARAM>(&query));
        return query.found != nullptr;
      },
      timeout);
  return query.found;
}

// A process that never started also gives nullopt, without waiting.
std::optional<DWORD> SurveyProcess::WaitForExit(std::chrono::milliseconds timeout) {
  if (process_ == nullptr ||
      WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

RECT ClientRectOnScreen(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  // A RECT is laid out as two POINTs, so both corners are mapped in one call.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::vector<Child> Children(HWND window) {
  std::vector<Child> children;
  const RECT client = ClientRectOnScreen(window);
  // Direct children, top of the stack first.
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // A child at screen x 110 in a client area starting at 100 ends up at 10.
    OffsetRect(&rect, -client.left, -client.top);
    children.push_back({child, ClassOf(child), TextOf(child), rect});
  }
  return children;
}

// The result points into the caller's vector and is valid only while that vector lives unchanged.
// With duplicate texts the topmost child wins.
const Child* FindChild(const std::vector<Child>& children, const std::wstring& text) {
  const auto it = std::ranges::find(children, text, &Child::text);
  return it == children.end() ? nullptr : &*it;
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  // GetGUIThreadInfo fails unless the size is set beforehand.
  info.cbSize = sizeof(info);
  if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) == FALSE) {
    return nullptr;
  }
  return info.hwndFocus;
}

}  // namespace e2e
