// libFuzzer entry: every input goes through the packed reader and its check.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "description_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  survey_fuzz::CheckPacked(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
