// The reader's promise for any input: a complete, valid window or a
// positioned error. Shared by the fuzzer and the replay driver.
#pragma once

#include <string_view>

namespace survey_fuzz {

// Reads the text into a fresh TForm1 and aborts with a message on stderr if
// the result breaks the promise; returns whether the text was accepted.
bool CheckDescription(std::string_view text);

// The same for a packed description (gui/reader/packed.h), from any bytes:
// a window, or an error naming a byte of them; what unpacks packs back to
// the same bytes.
bool CheckPacked(std::string_view packed);

}  // namespace survey_fuzz
