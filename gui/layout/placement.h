// Where a window goes on the screen when it is shown.
#pragma once

#include "gui/backend.h"

namespace gui {

// The window's place: left/top are its outer top-left on the screen, the
// size stays the stored client size.
//   Designed, DefaultSizeOnly: the stored place.
//   Default, DefaultPosOnly: the work area's top-left, where a system puts
//     the first window it places itself.
//   ScreenCenter, and MainFormCenter / OwnerFormCenter for a window with no
//     owner: centred on the primary monitor.
//   DesktopCenter: centred on all monitors together.
// A centred window that would reach outside the work area is moved inside it,
// its top-left corner first. Where the system places windows itself, the
// stored place is kept.
[[nodiscard]] Bounds PlaceWindow(const Bounds& stored, WindowPosition position, FormBorderStyle border,
                                 const ScreenGeometry& screen);

}  // namespace gui
