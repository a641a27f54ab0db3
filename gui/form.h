// A top-level window: its own properties and the controls it owns, created
// natively in stored order; it keeps the focus chain and places itself when
// shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/backend.h"
#include "gui/control.h"
#include "gui/form_class.h"
#include "gui/layout/pointer.h"
#include "gui/non_copyable.h"

namespace gui {

class TForm;

// Whoever owns a form hears from it when it closes.
class FormOwner : private NonCopyable {
 public:
  virtual ~FormOwner() = default;

  virtual void FormClosed(TForm& form) = 0;
};

class TForm : public TComponent, public WindowSink, public ControlParent, private PointerHost {
 public:
  TForm();
  ~TForm() override;

  [[nodiscard]] std::string_view ClassName() const override;
  [[nodiscard]] const FormClass* Class() const { return class_; }
  void SetClass(const FormClass& form_class) { class_ = &form_class; }

  // Left/Top: the outer top-left on the screen. Width/Height: the client
  // size, which is the whole window where there is no border.
  Property<std::int32_t, TForm> Left{*this, &TForm::BoundsChanged};
  Property<std::int32_t, TForm> Top{*this, &TForm::BoundsChanged};
  Property<std::int32_t, TForm> Width{*this, &TForm::BoundsChanged};
  Property<std::int32_t, TForm> Height{*this, &TForm::BoundsChanged};
  Property<std::string, TForm> Caption{*this, &TForm::CaptionChanged};
  TFont Font;
  FormBorderStyle BorderStyle = FormBorderStyle::Sizeable;
  WindowPosition Position = WindowPosition::Designed;

  [[nodiscard]] std::int32_t ClientWidth() const { return Width; }
  [[nodiscard]] std::int32_t ClientHeight() const { return Height; }
  void SetClientWidth(std::int32_t width) { Width = width; }
  void SetClientHeight(std::int32_t height) { Height = height; }

  // Takes ownership; controls are created natively in the order added.
  TControl& AddControl(std::unique_ptr<TControl> control);
  [[nodiscard]] const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
  // Tab stops sorted by TabOrder, ties in stored order.
  [[nodiscard]] std::vector<TControl*> TabOrderList() const;
  // The control with the keyboard focus, once the window has been shown.
  [[nodiscard]] TControl* ActiveControl() const { return focused_; }

  void CreateHandle(Backend& backend, FormOwner& owner);
  // Places the window as Position says, shows it and focuses the first tab
  // stop (or the control that had the focus).
  void Show();
  // Closes the window; its owner hears of it.
  void Close();

  void FocusControl(TControl& control) override;

 private:
  void NativeCloseRequest() override { Close(); }
  void NativeTab(bool backwards) override;
  [[nodiscard]] bool NativeEnterKey() override;
  [[nodiscard]] bool NativeActivated() override;
  void NativePointerMove(const PointerReport& pointer) override { pointer_.Move(pointer); }
  void NativePointerLeave(std::int32_t pointer_id) override { pointer_.Leave(pointer_id); }
  [[nodiscard]] bool NativePointerDown(const PointerReport& pointer, const ControlSink* target) override;
  [[nodiscard]] bool NativePointerUp(const PointerReport& pointer) override { return pointer_.Up(pointer); }
  void NativeScreenChanged() override;
  void ControlFocused(TControl& control) override { focused_ = &control; }
  void ControlMoved(TControl& control) override;
  void ControlActivated(TControl& control) override;
  [[nodiscard]] Extent ClientSize() const override { return {Width, Height}; }
  [[nodiscard]] int ControlAt(Point at) const override;
  void Entered(int control) override;
  // Where Position puts the window on the screen the back end reports, and
  // how much smaller it is drawn there if the screen is too small for it.
  void Place();
  void BoundsChanged();
  void CaptionChanged();
  [[nodiscard]] Bounds BoundsRect() const { return {Left, Top, Width, Height}; }
  // The place on the screen with the size the back end draws.
  [[nodiscard]] Bounds NativeBounds() const;

  const FormClass* class_ = nullptr;
  FormOwner* owner_ = nullptr;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::vector<TControl*> focus_chain_;
  TControl* focused_ = nullptr;
  WindowScale scale_;
  double zoom_ = 1.0;
  bool shown_ = false;
  Bounds native_bounds_;
  PointerPolicy pointer_{*this};
  // Reused for every hit test.
  mutable std::vector<PointerTarget> targets_;
  std::unique_ptr<WindowDriver> driver_;
};

}  // namespace gui
