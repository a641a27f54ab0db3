// Moving the pointer onto "Нет" and waiting for it to jump away.
#pragma once

#include <string>

#include "win.h"

namespace e2e {

struct Entry {
  bool reached = false;  // the pointer got to the point
  bool jumped = false;
  // The first move came to nothing and a one-pixel move on the button
  // brought the jump. Wine then lost the move, not the program the entry:
  // a button that wrongly believed the pointer still inside would ignore
  // the second move as well.
  bool second_move = false;
  POINT point{};  // where the pointer ended, client coordinates
  RECT before{};
  RECT after{};
};

// Moves the pointer onto the button at a point of it that nothing covers.
Entry EnterButton(HWND window, const std::wstring& text, POINT client_point);

}  // namespace e2e
