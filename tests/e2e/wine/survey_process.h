// The program under test as a child process, and what its windows show.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "win.h"

namespace e2e {

using namespace std::chrono_literals;

// A child window as a person would see it: text and place in the client
// coordinates of its window. Listed top of the stack first.
struct Child {
  HWND hwnd = nullptr;
  std::wstring class_name;
  std::wstring text;
  RECT rect{};  // client coordinates of the top-level window
};

class SurveyProcess {
 public:
  // Starts the exe; with detached_std the child gets no standard handles,
  // as when started from the desktop.
  SurveyProcess(const std::wstring& exe, bool detached_std);
  SurveyProcess(const SurveyProcess&) = delete;
  SurveyProcess& operator=(const SurveyProcess&) = delete;
  SurveyProcess(SurveyProcess&&) = delete;
  SurveyProcess& operator=(SurveyProcess&&) = delete;
  // Ends the child if it still runs.
  ~SurveyProcess();

  [[nodiscard]] bool Started() const { return process_ != nullptr; }
  [[nodiscard]] DWORD Id() const { return id_; }

  // A visible top-level window of the child, by caption or by class.
  HWND WaitForWindow(const std::wstring& caption, const std::wstring& class_name,
                     std::chrono::milliseconds timeout);
  // The exit code, or nothing if it still runs after the timeout.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout);

 private:
  HANDLE process_ = nullptr;
  DWORD id_ = 0;
};

std::vector<Child> Children(HWND window);
const Child* FindChild(const std::vector<Child>& children, const std::wstring& text);
RECT ClientRectOnScreen(HWND window);
// The control that has the keyboard focus in the window's thread.
HWND FocusOf(HWND window);

// Polls until the predicate holds; false on timeout.
template <class Predicate>
bool WaitUntil(Predicate&& holds, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    Sleep(10);
  }
  return true;
}

}  // namespace e2e
