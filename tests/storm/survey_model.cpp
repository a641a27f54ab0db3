// The two views and the close paths of the survey window.
#include "survey_model.h"

#include <algorithm>
#include <cstdlib>

namespace survey_storm {

// Predicts what the survey window should show after an event, from a view, a focus index and a
// closed flag. Activate, Tab and Focus change that state, and Expected turns the view into the
// place of each control.
std::array<Place, 6> SurveyModel::Expected(std::int32_t no_left) const {
  if (view_ == View::Question) {
    return {{{"Label1", 86, 32},
             {"Button1", 86, 136},
             {"Button2", 0, 0, true},
             {"Button3", 176, kParked},
             {"Label2", 272, 168},
             {"Label3", 8, kParked}}};
  }
  return {{{"Label1", 86, kParked},
           {"Button1", 86, kParked},
           {"Button2", no_left, kParked},
           {"Button3", 176, 136},
           {"Label2", 272, 168},
           {"Label3", 8, 40}}};
}

void SurveyModel::Tab(bool backwards) {
  const std::size_t count = kTabOrder.size();
  // Adding count first keeps the unsigned index from wrapping: backwards from 0 gives (0 + 3 - 1)
  // % 3 = 2, the last button.
  focus_ = backwards ? (focus_ + count - 1) % count : (focus_ + 1) % count;
}

void SurveyModel::Focus(std::string_view button) {
  focus_ = static_cast<std::size_t>(std::ranges::find(kTabOrder, button) - kTabOrder.begin());
}

void SurveyModel::Activate(std::string_view button) {
  if (button == "Button1") {
    view_ = View::Verdict;
  } else {
    closed_ = true;
  }
}

bool WhollyInside(const gui::Bounds& b) {
  return b.left >= 0 && b.top >= 0 && b.left + b.width <= kWindowWidth && b.top + b.height <= kWindowHeight;
}

// Spans that only touch are accepted: from 265, a new Left of 190 passes and 191 fails.
bool ValidJump(std::int32_t old_left, const gui::Bounds& now) {
  return now.width == kButtonWidth && now.height == kButtonHeight && WhollyInside(now) &&
         std::abs(now.left - old_left) >= kButtonWidth;
}

}  // namespace survey_storm
