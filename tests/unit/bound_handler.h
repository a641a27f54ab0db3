// The handler an event calls, named as the window class names it.
#pragma once

#include <string>

#include "gui/object.h"
#include "unit1.h"

namespace survey_test {

// "" if unbound, "?" if bound to something that is no handler of the class.
inline std::string HandlerName(const gui::TNotifyEvent& event) {
  if (!event) {
    return "";
  }
  for (const auto& h : TForm1::ClassInfo().handlers) {
    if (h.invoke == event.invoke) {
      return std::string(h.name);
    }
  }
  return "?";
}

}  // namespace survey_test
