// The contract window's controls and their event log.
#include "contract_form.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "gui/button.h"
#include "gui/label.h"

namespace contract {

ContractForm::ContractForm(std::string_view caption, gui::WindowPosition position,
                           gui::FormBorderStyle border) {
  Name = "ContractForm";
  Caption = std::string(caption);
  Left = kStoredWindow.left;
  Top = kStoredWindow.top;
  SetClientWidth(kStoredWindow.width);
  SetClientHeight(kStoredWindow.height);
  Position = position;
  BorderStyle = border;
  // The qualified name reads the table of definitions; a plain Controls() inside this class would
  // mean the form's own live controls, as it does in Get. Labels ignore their tab_order.
  for (const ControlDef& def : contract::Controls()) {
    std::unique_ptr<gui::TControl> control;
    if (def.kind == gui::ControlKind::Button) {
      control = std::make_unique<gui::TButton>();
      control->TabOrder = def.tab_order;
    } else {
      auto label = std::make_unique<gui::TLabel>();
      // The stored size, whatever the native font measures.
      label->AutoSize = false;
      control = std::move(label);
    }
    control->Name = def.name;
    control->Caption = std::string(def.name);
    control->Left = def.bounds.left;
    control->Top = def.bounds.top;
    control->Width = def.bounds.width;
    control->Height = def.bounds.height;
    control->OnMouseEnter = {this, &ContractForm::OnEnter};
    control->OnClick = {this, &ContractForm::OnClick};
    AddControl(std::move(control));
  }
}

// Takes the first control with exactly this name and throws when there is none, so callers can use
// the reference without a test.
gui::TControl& ContractForm::Get(std::string_view name) const {
  for (const auto& control : Controls()) {
    if (control->Name == name) {
      return *control;
    }
  }
  throw std::out_of_range("no control " + std::string(name));
}

void ContractForm::MoveTo(std::string_view name, Point top_left) {
  gui::TControl& control = Get(name);
  control.Left = top_left.x;
  control.Top = top_left.y;
}

// Replaces any earlier route and starts at its first place. The route must hold at least one
// point, since OnEnter reads a place from it on the first enter.
void ContractForm::DodgeOnEnter(std::string_view name, std::vector<Point> route) {
  dodge_ = Dodge{std::string(name), std::move(route)};
}

void ContractForm::OnEnter(gui::TForm& form, gui::TObject* sender) {
  auto& self = static_cast<ContractForm&>(form);
  const auto& control = *static_cast<gui::TControl*>(sender);
  self.events_.push_back("enter " + control.Name);
  if (Dodge* dodge = self.dodge_ ? &*self.dodge_ : nullptr; dodge != nullptr && dodge->name == control.Name) {
    // The place is copied and the index advanced before the move, so an enter that arrives during
    // MoveTo already takes the next place. With three places the index runs 0, 1, 2, 2.
    const Point to = dodge->route.at(dodge->next);
    dodge->next = std::min(dodge->next + 1, dodge->route.size() - 1);
    self.MoveTo(control.Name, to);
  }
}

// A sink is a static function handed the form, so the cast holds only because the constructor
// binds these sinks to a ContractForm.
void ContractForm::OnClick(gui::TForm& form, gui::TObject* sender) {
  auto& self = static_cast<ContractForm&>(form);
  self.events_.push_back("click " + static_cast<gui::TControl*>(sender)->Name);
}

}  // namespace contract
