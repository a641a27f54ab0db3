// Pushes a control's state down to its native control as it changes.
#include "gui/control.h"

#include "gui/layout/em_size.h"
#include "gui/layout/in_view.h"
#include "gui/layout/text_fit.h"

namespace gui {

TControl::TControl(ControlKind kind) : kind_(kind) {}

TControl::~TControl() = default;

const FontSpec& TControl::EffectiveFont() const {
  if (ParentFont && parent_font_ != nullptr) {
    return parent_font_->Params();
  }
  return Font.Params();
}

void TControl::AttachTo(ControlParent& parent, const TFont& parent_font, WindowDriver& window,
                        std::int32_t stacking, WindowScale scale) {
  parent_ = &parent;
  parent_font_ = &parent_font;
  window_ = &window;
  scale_ = scale;
  stacking_ = stacking;
  fit_width_ = Width;
  Layout();
}

void TControl::CreateHandle() {
  ControlSpec params;
  params.kind = kind_;
  params.name = Name;
  params.bounds = scale_.ToNative(BoundsRect());
  params.text = Caption.Get();
  params.font = drawn_font_;
  params.stacking = stacking_;
  params.tab_stop = TabStop;
  native_bounds_ = BoundsRect();
  driver_ = window_->CreateControl(params, *this);
  ShowInView(LiesInView(native_bounds_, parent_->ClientSize()));
}

// A text in the system's font is laid out by the system; one in a font of
// its own must fit the width it was designed for.
void TControl::Layout() {
  FontSpec asked = scale_.ToNative(EffectiveFont());
  ToEmSize(asked, *window_);
  // Fitting ends on the font it measured last; sizing asks for it again.
  FontSpec measured;
  Extent extent;
  bool have_extent = false;
  const auto measure = [&](const FontSpec& font) {
    if (!have_extent || font != measured) {
      measured = font;
      extent = window_->MeasureText(Caption.Get(), font);
      have_extent = true;
    }
    return extent;
  };
  drawn_font_ = asked.IsSystemDefault() ? asked : FitText(asked, scale_.ToNative(fit_width_), measure);
  if (AutoSizes()) {
    const Extent size = measure(drawn_font_);
    if (size.width > 0 && size.height > 0) {
      Width.SetQuietly(scale_.FromNative(size.width));
      Height.SetQuietly(scale_.FromNative(size.height));
    }
  }
}

// A control leaving the view is kept from screen readers before it moves,
// and one coming into view is shown to them once it is there: neither is
// ever read out at a place nobody can see.
void TControl::PushBounds() {
  const Bounds bounds = BoundsRect();
  if (driver_ && bounds != native_bounds_) {
    native_bounds_ = bounds;
    const bool in_view = LiesInView(bounds, parent_->ClientSize());
    if (!in_view) {
      ShowInView(false);
    }
    driver_->SetBounds(scale_.ToNative(bounds));
    if (in_view) {
      ShowInView(true);
    }
    parent_->ControlMoved(*this);
  }
}

void TControl::ShowInView(bool in_view) {
  if (in_view != native_in_view_ && HiddenOutOfView(TabStop)) {
    native_in_view_ = in_view;
    driver_->SetInView(in_view);
  }
}

void TControl::ClientResized() {
  if (driver_) {
    ShowInView(LiesInView(native_bounds_, parent_->ClientSize()));
  }
}

void TControl::SetFocus() {
  if (parent_ != nullptr) {
    parent_->FocusControl(*this);
  }
}

void TControl::FocusNatively() {
  if (driver_) {
    driver_->SetFocus();
  }
}

void TControl::NativeFocused() {
  if (parent_ != nullptr) {
    parent_->ControlFocused(*this);
  }
}

void TControl::NativeClick() {
  if (parent_ != nullptr) {
    parent_->ControlActivated(*this);
  }
}

void TControl::Click() { OnClick(this); }

void TControl::MouseEnter() { OnMouseEnter(this); }

void TControl::BoundsChanged() { PushBounds(); }

void TControl::CaptionChanged() {
  if (driver_) {
    const FontSpec before = drawn_font_;
    Layout();
    driver_->SetText(Caption.Get());
    if (drawn_font_ != before) {
      driver_->SetFont(drawn_font_);
    }
    PushBounds();
  }
}

void TControl::FontChanged() {
  if (driver_) {
    Layout();
    driver_->SetFont(drawn_font_);
    PushBounds();
  }
}

// Setting a font of one's own stops following the window's.
void TControl::OwnFontChanged() {
  ParentFont.SetQuietly(false);
  FontChanged();
}

}  // namespace gui
