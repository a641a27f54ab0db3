// Window descriptions of any size for the reader benchmark: the survey
// window's own six controls followed by generated ones.
#pragma once

#include <string>

namespace bench {

// A description of class TForm1 with `controls` controls in all (at least
// the six the class refers to), alternating buttons and labels.
std::string GenerateDescription(int controls);

}  // namespace bench
