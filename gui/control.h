// A control of a window: geometry, caption, font and events, mirrored in a
// native control once the window has been created.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/backend.h"
#include "gui/font.h"
#include "gui/layout/scaling.h"
#include "gui/object.h"
#include "gui/property.h"

namespace gui {

class TControl;

// What a control tells the window that holds it.
class ControlParent {
 public:
  // The control took the keyboard focus natively.
  virtual void ControlFocused(TControl& control) = 0;
  // The layer asks for the focus to go to the control.
  virtual void FocusControl(TControl& control) = 0;
  // The control's native place changed.
  virtual void ControlMoved(TControl& control) = 0;
  // The control was activated natively; the window runs its handler.
  virtual void ControlActivated(TControl& control) = 0;
  // The window's client size, in the program's pixels.
  [[nodiscard]] virtual Extent ClientSize() const = 0;

 protected:
  ~ControlParent() = default;
};

class TControl : public TComponent, public ControlSink, private FontOwner {
 public:
  explicit TControl(ControlKind kind);
  ~TControl() override;

  Property<std::int32_t, TControl> Left{*this, &TControl::BoundsChanged};
  Property<std::int32_t, TControl> Top{*this, &TControl::BoundsChanged};
  Property<std::int32_t, TControl> Width{*this, &TControl::BoundsChanged};
  Property<std::int32_t, TControl> Height{*this, &TControl::BoundsChanged};
  Property<std::string, TControl> Caption{*this, &TControl::CaptionChanged};
  Property<bool, TControl> ParentFont{*this, &TControl::FontChanged, true};
  TFont Font{this};
  std::int32_t TabOrder = -1;
  bool TabStop = false;
  TNotifyEvent OnClick;
  TNotifyEvent OnMouseEnter;

  [[nodiscard]] ControlKind Kind() const { return kind_; }
  // Whether the pointer can be on it: labels let it through.
  [[nodiscard]] bool TakesPointer() const { return kind_ == ControlKind::Button; }
  // Its rank among the window's controls, higher above lower.
  [[nodiscard]] std::int32_t Stacking() const { return stacking_; }
  [[nodiscard]] Bounds BoundsRect() const { return {Left, Top, Width, Height}; }
  // The font the control asks for: its own, or its window's.
  [[nodiscard]] const FontSpec& EffectiveFont() const;
  // The font its text is drawn with natively: scaled with the window and
  // fitted into its width.
  [[nodiscard]] const FontSpec& DrawnFont() const { return drawn_font_; }

  // Joins the window, `stacking` being its rank among the window's controls,
  // and fits its text there (measured on the window's driver).
  void AttachTo(ControlParent& parent, const TFont& parent_font, WindowDriver& window, std::int32_t stacking,
                WindowScale scale);
  // Then creates the native control on the window's driver.
  void CreateHandle();

  // Gives the keyboard focus to the control.
  void SetFocus();
  // For the window: moves the native focus here.
  void FocusNatively();

  // Fires the events as the user's action would.
  void Click();
  void MouseEnter();

  // For the window: its client size changed.
  void ClientResized();

 protected:
  // Whether the control takes the size its text needs (labels).
  [[nodiscard]] virtual bool AutoSizes() const { return false; }

 private:
  void NativeClick() override;
  void NativeFocused() override;
  void BoundsChanged();
  void CaptionChanged();
  void FontChanged();
  void OwnFontChanged() override;
  // Fits the text into the width it was given and sizes a control that
  // sizes itself; the result is what the native control is given.
  void Layout();
  // Moves the native control, unless it is already there.
  void PushBounds();
  // Tells the native control whether it lies in view, where that matters
  // and has changed.
  void ShowInView(bool in_view);

  ControlKind kind_;
  ControlParent* parent_ = nullptr;
  const TFont* parent_font_ = nullptr;
  WindowDriver* window_ = nullptr;
  WindowScale scale_;
  std::int32_t stacking_ = 0;
  FontSpec drawn_font_;
  // The width a text in a font of its own must fit into: the stored one.
  std::int32_t fit_width_ = 0;
  // The bounds last given to the native control, in the program's pixels.
  Bounds native_bounds_;
  // What the native control was last told (it starts in view).
  bool native_in_view_ = true;
  std::unique_ptr<ControlDriver> driver_;
};

}  // namespace gui
