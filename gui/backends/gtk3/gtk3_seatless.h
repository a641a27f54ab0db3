// A Wayland display without a seat: no pointer, no keyboard.
#pragma once

namespace gui::gtk3 {

// GDK asks the missing seat for its keyboard whenever anything wants the
// keymap (its own start-up does), complains, and goes on with a keymap of its
// own. Nothing is wrong for the program there, so that one complaint is
// dropped while the display has no seat; every other message passes.
void QuietSeatlessKeymap();

}  // namespace gui::gtk3
