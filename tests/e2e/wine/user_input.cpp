// SendInput with absolute pointer coordinates.
#include "user_input.h"

#include <cstdlib>
#include <vector>

#include "survey_process.h"

namespace e2e {

namespace {

INPUT PointerTo(POINT screen) {
  // Absolute coordinates run from 0 to 65535 over the primary screen.
  const LONG width = GetSystemMetrics(SM_CXSCREEN);
  const LONG height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = (screen.x * 65536 + width / 2) / width;
  input.mi.dy = (screen.y * 65536 + height / 2) / height;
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
        return std::abs(now.x - screen.x) <= 1 && std::abs(now.y - screen.y) <= 1;
      },
      2s);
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
