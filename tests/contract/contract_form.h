// The contract window, built in code through the real layer, and what its
// controls report through the sinks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contract_cases.h"
#include "gui/control.h"
#include "gui/form.h"

namespace contract {

class ContractForm final : public gui::TForm {
 public:
  ContractForm(std::string_view caption, gui::WindowPosition position, gui::FormBorderStyle border);

  [[nodiscard]] gui::TControl& Get(std::string_view name) const;
  void MoveTo(std::string_view name, Point top_left);

  // "enter ButtonC", "click ButtonC", in the order reported.
  [[nodiscard]] const std::vector<std::string>& Events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // From now on, an enter on the control moves it there, as the survey's
  // evasive button does; given a route, each enter moves it to the next
  // place of it, and it stays at the last.
  void DodgeOnEnter(std::string_view name, Point to) { DodgeOnEnter(name, std::vector<Point>{to}); }
  void DodgeOnEnter(std::string_view name, std::vector<Point> route);
  void StopDodging() { dodge_.reset(); }

 private:
  struct Dodge {
    std::string name;
    std::vector<Point> route;
    std::size_t next = 0;
  };
  static void OnEnter(gui::TForm& form, gui::TObject* sender);
  static void OnClick(gui::TForm& form, gui::TObject* sender);

  std::vector<std::string> events_;
  std::optional<Dodge> dodge_;
};

}  // namespace contract
