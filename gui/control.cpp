// Pushes a control's state down to its native control as it changes.
#include "gui/control.h"

namespace gui {

TControl::TControl(ControlKind kind) : kind_(kind) {}

TControl::~TControl() = default;

const FontSpec& TControl::EffectiveFont() const {
  if (ParentFont && parent_font_ != nullptr) {
    return parent_font_->Params();
  }
  return Font.Params();
}

void TControl::CreateHandle(WindowDriver& window, const TFont& parent_font) {
  parent_font_ = &parent_font;
  driver_ = window.CreateControl(kind_, Name, *this);
  // The stored box first: a back end that must shrink a too-wide face fits
  // the text into it.
  driver_->SetBounds(BoundsRect());
  driver_->SetFont(EffectiveFont());
  driver_->SetText(Caption.Get());
  AdjustSize();
  driver_->SetBounds(BoundsRect());
}

void TControl::Click() { OnClick(this); }

void TControl::MouseEnter() { OnMouseEnter(this); }

void TControl::BoundsChanged() {
  if (driver_) {
    driver_->SetBounds(BoundsRect());
  }
}

void TControl::CaptionChanged() {
  if (driver_) {
    driver_->SetText(Caption.Get());
    AdjustSize();
    driver_->SetBounds(BoundsRect());
  }
}

void TControl::FontChanged() {
  if (driver_) {
    driver_->SetFont(EffectiveFont());
    AdjustSize();
    driver_->SetBounds(BoundsRect());
  }
}

// Setting a font of one's own stops following the window's.
void TControl::OwnFontChanged() {
  ParentFont.SetQuietly(false);
  FontChanged();
}

}  // namespace gui
