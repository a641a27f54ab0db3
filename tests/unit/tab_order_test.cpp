// The order Tab walks a window's controls: by tab order, equal ones in the
// order they were stored, controls that take no focus left out.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/form.h"
#include "gui/label.h"

namespace survey_test {
namespace {

struct Stored {
  std::string name;
  std::int32_t tab_order;
  bool button = true;
};

std::vector<std::string> TabOrderOf(const std::vector<Stored>& stored) {
  gui::TForm form;
  for (const Stored& s : stored) {
    std::unique_ptr<gui::TControl> control;
    if (s.button) {
      control = std::make_unique<gui::TButton>();
    } else {
      control = std::make_unique<gui::TLabel>();
    }
    control->Name = s.name;
    control->TabOrder = s.tab_order;
    form.AddControl(std::move(control));
  }
  std::vector<std::string> names;
  for (const gui::TControl* control : form.TabOrderList()) {
    names.push_back(control->Name);
  }
  return names;
}

// Many stops in three tab orders, stored round-robin: a sort that does not
// keep ties scrambles them at this size.
std::vector<Stored> ManyTied() {
  std::vector<Stored> stored;
  for (int i = 0; i < 40; ++i) {
    stored.push_back({std::to_string(i), 2 - i % 3});
  }
  return stored;
}

std::vector<std::string> ManyTiedInOrder() {
  std::vector<std::string> names;
  for (int first : {2, 1, 0}) {
    for (int i = first; i < 40; i += 3) {
      names.push_back(std::to_string(i));
    }
  }
  return names;
}

TEST(TabOrder, SortsByTabOrderKeepingTiesInStoredOrder) {
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* what;
    std::vector<Stored> stored;
    std::vector<std::string> walked;
  };
  const std::vector<Case> cases = {
      {"no controls", {}, {}},
      {"in order already", {{"A", 0}, {"B", 1}, {"C", 2}}, {"A", "B", "C"}},
      {"stored backwards", {{"A", 2}, {"B", 1}, {"C", 0}}, {"C", "B", "A"}},
      {"ties among others", {{"A", 1}, {"B", 0}, {"C", 1}, {"D", 0}}, {"B", "D", "A", "C"}},
      {"all tied", {{"A", 5}, {"B", 5}, {"C", 5}}, {"A", "B", "C"}},
      {"unset (-1) before the first", {{"A", 0}, {"B", -1}, {"C", -1}}, {"B", "C", "A"}},
      {"the ends of the range", {{"A", kHighest}, {"B", kLowest}, {"C", 0}}, {"B", "C", "A"}},
      {"labels take no focus", {{"A", 1}, {"L", 0, false}, {"B", 0}}, {"B", "A"}},
      {"many tied", ManyTied(), ManyTiedInOrder()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TabOrderOf(c.stored), c.walked);
  }
}

}  // namespace
}  // namespace survey_test
