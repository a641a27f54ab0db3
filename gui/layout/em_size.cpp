// A cell height made an em size by the face it is drawn in.
#include "gui/layout/em_size.h"

namespace gui {

void ToEmSize(FontSpec& font, WindowDriver& window) {
  if (font.height > 0) {
    if (const CellPerEm face = window.FaceCellPerEm(font); face.cell > 0) {
      font.height = -EmSize(font.height, face);
    }
  }
}

}  // namespace gui
