// The reader's promise for any input: a complete, valid window or a
// positioned error. Shared by the fuzzer and the replay driver.
#pragma once

#include <string_view>

namespace survey_fuzz {

// Reads the text into a fresh TForm1 and aborts with a message on stderr if
// the result breaks the promise; returns whether the text was accepted.
bool CheckDescription(std::string_view text);

}  // namespace survey_fuzz
