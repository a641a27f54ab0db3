// A control of a window: geometry, caption, font and events, mirrored in a
// native control once the window has been created.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gui/backend.h"
#include "gui/font.h"
#include "gui/object.h"
#include "gui/property.h"

namespace gui {

class TControl : public TComponent, public ControlSink {
 public:
  explicit TControl(ControlKind kind);
  ~TControl() override;

  Property<std::int32_t, TControl> Left{*this, &TControl::BoundsChanged};
  Property<std::int32_t, TControl> Top{*this, &TControl::BoundsChanged};
  Property<std::int32_t, TControl> Width{*this, &TControl::BoundsChanged};
  Property<std::int32_t, TControl> Height{*this, &TControl::BoundsChanged};
  Property<std::string, TControl> Caption{*this, &TControl::CaptionChanged};
  Property<bool, TControl> ParentFont{*this, &TControl::FontChanged, true};
  TFont Font{[this] { OwnFontChanged(); }};
  bool ParentColor = true;
  std::int32_t TabOrder = -1;
  bool TabStop = false;
  TNotifyEvent OnClick;
  TNotifyEvent OnMouseEnter;

  [[nodiscard]] ControlKind Kind() const { return kind_; }
  [[nodiscard]] Bounds BoundsRect() const { return {Left, Top, Width, Height}; }
  // The font the control is drawn with: its own, or its window's.
  [[nodiscard]] const FontSpec& EffectiveFont() const;

  // Creates the native control on the window's driver.
  void CreateHandle(WindowDriver& window, const TFont& parent_font);
  [[nodiscard]] ControlDriver* Driver() const { return driver_.get(); }

  // Fires the events as the user's action would.
  void Click();
  void MouseEnter();

 protected:
  virtual void AdjustSize() {}

 private:
  void NativeMouseEnter() override { MouseEnter(); }
  void NativeClick() override { Click(); }
  void BoundsChanged();
  void CaptionChanged();
  void FontChanged();
  void OwnFontChanged();

  ControlKind kind_;
  const TFont* parent_font_ = nullptr;
  std::unique_ptr<ControlDriver> driver_;
};

}  // namespace gui
