// SendInput with absolute pointer coordinates.
#include "user_input.h"

#include <vector>

#include "survey_process.h"

namespace e2e {

namespace {

INPUT PointerTo(POINT screen) {
  // Absolute coordinates run from 0 to 65535 over the primary screen and
  // are scaled back down with truncation: round up, or the pointer lands a
  // pixel short, off a button whose only uncovered part is its edge row.
  const LONG width = GetSystemMetrics(SM_CXSCREEN);
  const LONG height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = (screen.x * 65536 + width - 1) / width;
  input.mi.dy = (screen.y * 65536 + height - 1) / height;
  input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

INPUT Button(DWORD flag) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flag;
  return input;
}

INPUT KeyInput(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

void Send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

}  // namespace

bool MoveTo(POINT screen) {
  Send({PointerTo(screen)});
  return WaitUntil(
      [&] {
        POINT now{};
        GetCursorPos(&now);
        return now.x == screen.x && now.y == screen.y;
      },
      2s);
}

void ParkPointer() {
  // Wine moves the display's pointer only when its own idea of the position
  // changes, and it starts out believing (0,0) while a fresh X display has
  // the pointer in the middle of the screen, where the window will open.
  // The window would then report that stale place as an entry of its own.
  MoveTo({1, 1});
  MoveTo({0, 0});
}

void Click() { Send({Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP)}); }

void MoveAndClick(POINT screen) {
  Send({PointerTo(screen), Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP)});
}

void Press(Key key) {
  std::vector<INPUT> inputs;
  if (key.shift) {
    inputs.push_back(KeyInput(VK_SHIFT, false));
  }
  inputs.push_back(KeyInput(key.vk, false));
  inputs.push_back(KeyInput(key.vk, true));
  if (key.shift) {
    inputs.push_back(KeyInput(VK_SHIFT, true));
  }
  Send(std::move(inputs));
}

}  // namespace e2e
