// The real pointer and keyboard, driven through SendInput.
#pragma once

#include <initializer_list>

#include "win.h"

namespace e2e {

// Moves the pointer to a screen point in one step and waits until the
// system has it there.
bool MoveTo(POINT screen);
// Puts the pointer in the screen's top left corner, off the window, and
// makes sure the display's own pointer is there too.
void ParkPointer();
// Left button down and up where the pointer is.
void Click();
// Moves onto the point and presses in one batch, so the press follows the
// move with nothing in between.
void MoveAndClick(POINT screen);
// Each entry is a key, optionally held with Shift: {VK_TAB, true}.
struct Key {
  WORD vk;
  bool shift = false;
};
void Press(Key key);

}  // namespace e2e
