// Creates a window's native side and forwards its changes and its close.
#include "gui/form.h"

#include <algorithm>

#include "gui/application.h"

namespace gui {

TForm::TForm() = default;

// Native controls go before the native window that holds them.
TForm::~TForm() {
  controls_.clear();
  driver_.reset();
}

std::string_view TForm::ClassName() const { return class_ != nullptr ? class_->name : "TForm"; }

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
  std::ranges::stable_sort(order, {}, [](const TControl* c) { return c->TabOrder; });
  return order;
}

void TForm::CreateHandle(Backend& backend) {
  WindowSpec params;
  params.caption = Caption.Get();
  params.bounds = {Left, Top, Width, Height};
  params.border = BorderStyle;
  params.position = Position;
  params.font = Font.Params();
  driver_ = backend.CreateWindow(params, *this);
  for (const auto& control : controls_) {
    control->CreateHandle(*driver_, Font);
  }
  std::vector<ControlDriver*> chain;
  for (TControl* control : TabOrderList()) {
    chain.push_back(control->Driver());
  }
  driver_->SetTabOrder(chain);
}

void TForm::Show() {
  if (driver_) {
    driver_->Show();
  }
}

void TForm::Close() {
  if (driver_) {
    driver_->Hide();
  }
  if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  }
}

void TForm::BoundsChanged() {
  if (driver_) {
    driver_->SetBounds({Left, Top, Width, Height});
  }
}

void TForm::CaptionChanged() {
  if (driver_) {
    driver_->SetCaption(Caption.Get());
  }
}

}  // namespace gui
