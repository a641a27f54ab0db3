// A top-level window: its own properties and the controls it owns, created
// natively in stored order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/backend.h"
#include "gui/control.h"
#include "gui/form_class.h"

namespace gui {

class TForm : public TComponent, public WindowSink {
 public:
  TForm();
  ~TForm() override;

  [[nodiscard]] std::string_view ClassName() const override;
  [[nodiscard]] const FormClass* Class() const { return class_; }
  void SetClass(const FormClass& form_class) { class_ = &form_class; }

  Property<std::int32_t, TForm> Left{*this, &TForm::BoundsChanged};
  Property<std::int32_t, TForm> Top{*this, &TForm::BoundsChanged};
  Property<std::int32_t, TForm> Width{*this, &TForm::BoundsChanged};
  Property<std::int32_t, TForm> Height{*this, &TForm::BoundsChanged};
  Property<std::string, TForm> Caption{*this, &TForm::CaptionChanged};
  TFont Font;
  FormBorderStyle BorderStyle = FormBorderStyle::Sizeable;
  WindowPosition Position = WindowPosition::Designed;
  std::string LCLVersion;

  // The inner size; the same as the outer size for a borderless window.
  [[nodiscard]] std::int32_t ClientWidth() const { return Width; }
  [[nodiscard]] std::int32_t ClientHeight() const { return Height; }
  void SetClientWidth(std::int32_t width) { Width = width; }
  void SetClientHeight(std::int32_t height) { Height = height; }

  // Takes ownership; controls are created natively in the order added.
  TControl& AddControl(std::unique_ptr<TControl> control);
  [[nodiscard]] const std::vector<std::unique_ptr<TControl>>& Controls() const { return controls_; }
  // Tab stops sorted by TabOrder, ties in stored order.
  [[nodiscard]] std::vector<TControl*> TabOrderList() const;

  void CreateHandle(Backend& backend);
  [[nodiscard]] WindowDriver* Driver() const { return driver_.get(); }
  void Show();
  // Closes the window; closing the main window ends the application.
  void Close();

 private:
  void NativeCloseRequest() override { Close(); }
  void BoundsChanged();
  void CaptionChanged();

  const FormClass* class_ = nullptr;
  std::vector<std::unique_ptr<TControl>> controls_;
  std::unique_ptr<WindowDriver> driver_;
};

}  // namespace gui
