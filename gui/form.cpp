// Creates a window's native side, places it, moves the focus along its
// chain and tells its owner when it closes.
#include "gui/form.h"

#include <algorithm>

#include "gui/layout/focus_chain.h"
#include "gui/layout/placement.h"
#include "gui/layout/scaling.h"
#include "gui/layout/stacking.h"

namespace gui {

// Owns a window's controls and carries changes both ways between the program and the native
// driver. CreateHandle has to run before Show, which does nothing without a driver; until then,
// property changes are only stored. Sizes are kept in the program's pixels and scaled on their way
// to the driver. Pointer reports go to pointer_, which asks back through ControlAt and calls
// Entered, both speaking of a control by its index in controls_.
TForm::TForm() = default;

// Native controls go before the native window that holds them.
TForm::~TForm() {
  // The chain and focused_ hold plain pointers into controls_, so they are dropped before the
  // controls are destroyed.
  focus_chain_.clear();
  focused_ = nullptr;
  controls_.clear();
  driver_.reset();
}

std::string_view TForm::ClassName() const { return class_ != nullptr ? class_->name : "TForm"; }

// The reference outlives growth of the vector, since each control is on the heap. Add controls
// before CreateHandle, which attaches them and builds the focus chain.
TControl& TForm::AddControl(std::unique_ptr<TControl> control) {
  controls_.push_back(std::move(control));
  return *controls_.back();
}

std::vector<TControl*> TForm::TabOrderList() const {
  std::vector<TControl*> order;
  for (const auto& control : controls_) {
    if (control->TabStop) {
      order.push_back(control.get());
    }
  }
  SortByTabOrder(order, [](const TControl* control) { return control->TabOrder; });
  return order;
}

void TForm::CreateHandle(Backend& backend, FormOwner& owner) {
  owner_ = &owner;
  // Set before NativeBounds, which scales the size with it.
  scale_ = WindowScale(backend.TextScale());
  WindowSpec params;
  params.name = Name;
  params.caption = Caption.Get();
  params.bounds = NativeBounds();
  params.border = BorderStyle;
  params.font = Font.Params();
  native_bounds_ = BoundsRect();
  driver_ = backend.CreateWindow(params, *this);
  // Every text is measured before any native control is made: a page lays
  // itself out again for each measure taken after a change to the window.
  std::int32_t created = 0;
  for (const auto& control : controls_) {
    control->AttachTo(*this, Font, *driver_, StackingRank(control->Kind(), created++), scale_);
  }
  for (const auto& control : controls_) {
    control->CreateHandle();
  }
  focus_chain_ = TabOrderList();
}

// Only the place is taken from the result; Width and Height stay unzoomed. On a 1000 pixel wide
// monitor that is all work area, a borderless window drawn 400 wide and centred gets Left (1000 -
// 400) / 2 = 300.
void TForm::Place() {
  const ScreenGeometry screen = driver_->Screen();
  const Bounds native = NativeBounds();
  const double zoom = screen.can_zoom ? FitZoom({native.width, native.height}, screen.work_area) : 1.0;
  const Bounds drawn{native.left, native.top, ZoomedSize(native.width, zoom),
                     ZoomedSize(native.height, zoom)};
  const Bounds placed = PlaceWindow(drawn, Position, BorderStyle, screen);
  Left.SetQuietly(placed.left);
  Top.SetQuietly(placed.top);
  BoundsChanged();
  if (zoom != zoom_) {
    zoom_ = zoom;
    driver_->SetZoom(zoom);
  }
}

void TForm::Show() {
  if (!driver_) {
    return;
  }
  Place();
  shown_ = true;
  driver_->Show();
  TControl* focus = focused_ != nullptr ? focused_ : (focus_chain_.empty() ? nullptr : focus_chain_.front());
  if (focus != nullptr) {
    FocusControl(*focus);
  }
}

void TForm::Close() {
  if (driver_) {
    driver_->Hide();
  }
  shown_ = false;
  pointer_.Forget();
  if (owner_ != nullptr) {
    // Comes last, so the owner hears of it once the window is hidden and marked as not shown.
    owner_->FormClosed(*this);
  }
}

void TForm::FocusControl(TControl& control) {
  focused_ = &control;
  control.FocusNatively();
}

// In a chain of three, Tab from index 2 gives (2 + 1) % 3 = 0. A focused control outside the chain
// counts as no position, so Tab takes the first stop and Shift+Tab the last.
void TForm::NativeTab(bool backwards) {
  std::optional<std::size_t> current;
  if (const auto it = std::find(focus_chain_.begin(), focus_chain_.end(), focused_);
      it != focus_chain_.end()) {
    current = static_cast<std::size_t>(it - focus_chain_.begin());
  }
  if (const auto next = NextInChain(current, focus_chain_.size(), backwards)) {
    FocusControl(*focus_chain_[*next]);
  }
}

bool TForm::NativeEnterKey() {
  if (focused_ == nullptr || focused_->Kind() != ControlKind::Button) {
    return false;
  }
  ControlActivated(*focused_);
  return true;
}

bool TForm::NativeActivated() {
  if (focused_ == nullptr) {
    return false;
  }
  FocusControl(*focused_);
  return true;
}

// A hidden window can ignore this, because Show places it afresh.
void TForm::NativeScreenChanged() {
  if (driver_ && shown_) {
    Place();
  }
}

bool TForm::NativePointerDown(const PointerReport& pointer, const ControlSink* target) {
  // Stays -1 for a label or bare background, which matches what ControlAt answers where no button
  // lies.
  int index = -1;
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    const TControl& control = *controls_[i];
    if (static_cast<const ControlSink*>(&control) == target && control.TakesPointer()) {
      index = static_cast<int>(i);
    }
  }
  return pointer_.Down(pointer, index);
}

void TForm::ControlMoved(TControl& control) {
  const auto it = std::find_if(controls_.begin(), controls_.end(),
                               [&](const std::unique_ptr<TControl>& c) { return c.get() == &control; });
  if (it != controls_.end()) {
    pointer_.ControlMoved(static_cast<int>(it - controls_.begin()));
  }
}

void TForm::ControlActivated(TControl& control) {
  // Held until Click returns, so whatever the handler moves falls within it.
  const PointerPolicy::Hold hold(pointer_);
  control.Click();
}

// Rebuilt on each call, so the test sees present bounds. Labels are listed too, though they never
// match, to keep the indexes equal to those of controls_.
int TForm::ControlAt(Point at) const {
  targets_.clear();
  for (const auto& control : controls_) {
    targets_.push_back(
        {scale_.ToNative(control->BoundsRect()), control->Stacking(), control->TakesPointer()});
  }
  return HitTest(targets_, {scale_.ToNative(Width), scale_.ToNative(Height)}, at);
}

void TForm::Entered(int control) { controls_.at(static_cast<std::size_t>(control))->MouseEnter(); }

// Left and Top are already screen coordinates, so only the size is scaled.
Bounds TForm::NativeBounds() const { return {Left, Top, scale_.ToNative(Width), scale_.ToNative(Height)}; }

void TForm::BoundsChanged() {
  const Bounds bounds = BoundsRect();
  if (driver_ && bounds != native_bounds_) {
    const bool resized = bounds.width != native_bounds_.width || bounds.height != native_bounds_.height;
    // Stored unscaled and before the driver is called, so a repeated call with the same bounds
    // stops at the comparison above.
    native_bounds_ = bounds;
    driver_->SetBounds(NativeBounds());
    if (resized) {
      for (const auto& control : controls_) {
        control->ClientResized();
      }
    }
  }
}

void TForm::CaptionChanged() {
  if (driver_) {
    driver_->SetCaption(Caption.Get());
  }
}

}  // namespace gui
