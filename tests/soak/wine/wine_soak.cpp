// Soak of the exe with the real pointer and keyboard, run under Wine:
//   survey_wine_soak --exe PATH [--entries N] [--keys N]
// N entries into "Нет", each checked; the working set at the start, after a
// warm-up and at the end; fast key bursts; then Yes, Space on the parked Yes,
// and Exit with code 0. Exit code 0 when everything held.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pointer_entry.h"
#include "survey_process.h"
#include "user_input.h"
#include "window_geometry.h"
// clang-format off
#include "win.h"
#include <psapi.h>  // needs <windows.h> first
// clang-format on

namespace {

using namespace std::chrono_literals;

// Plays a user against the running exe: real pointer entries, key presses and clicks go in, and
// window rectangles, the focus, the working set and the exit code are read back. Soak runs the
// phases in a fixed order, each starting from the state the one before left: entries into "Нет",
// key bursts, "Да", Space presses, then "Выход". Controls are found by their text. Failures that
// leave nothing to go on with return 1 at once; later ones are gathered in ok so that the
// remaining phases still run.
const std::wstring kCaption = L"Соц. опрос";
const std::wstring kYes = L"Да";
const std::wstring kNo = L"Нет";
const std::wstring kExit = L"Выход";
constexpr LONG kButtonWidth = 75;
constexpr LONG kButtonHeight = 25;
// Growth of the working set allowed between the warm-up and the end.
constexpr SIZE_T kGrowthLimitKib = 8 * 1024;

struct Options {
  std::wstring exe;
  long entries = 2000;
  long keys = 600;
};

bool Check(bool ok, const std::string& what) {
  if (!ok) {
    std::printf("FAIL %s\n", what.c_str());
    std::fflush(stdout);
  }
  return ok;
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Returns 0 when the process cannot be opened or queried; Soak treats a warm-up value of 0 as
// nothing to compare with.
SIZE_T WorkingSetKib(DWORD pid) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE, pid);
  if (process == nullptr) {
    return 0;
  }
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof(counters);
  const BOOL ok = GetProcessMemoryInfo(process, &counters, sizeof(counters));
  CloseHandle(process);
  return ok != FALSE ? counters.WorkingSetSize / 1024 : 0;
}

HWND ChildWithText(HWND window, const std::wstring& text) {
  const auto children = e2e::Children(window);
  const e2e::Child* child = e2e::FindChild(children, text);
  return child != nullptr ? child->hwnd : nullptr;
}

// Entries into "Нет"; returns how many were made, or -1 on a failed check.
long Enter(HWND window, long entries, long& second_moves) {
  for (long entry = 1; entry <= entries; ++entry) {
    const std::string name = "entry " + std::to_string(entry);
    const auto children = e2e::Children(window);
    const e2e::Child* no = e2e::FindChild(children, kNo);
    if (!Check(no != nullptr, name + ": \"Нет\" exists")) {
      return -1;
    }
    // Uses the same snapshot that found the button, so the point and the covering controls belong
    // together. No free point is not a failure: the count of finished entries is returned and the
    // run goes on.
    const auto point = e2e::ReachablePoint(children, *no);
    if (!point) {
      std::printf("%s: \"Нет\" came to rest wholly under another button at %s; entries end here\n",
                  name.c_str(), e2e::Describe(no->rect).c_str());
      return entry - 1;
    }
    const e2e::Entry result = e2e::EnterButton(window, kNo, *point);
    if (!Check(result.reached, name + ": the pointer reaches \"Нет\"")) {
      return -1;
    }
    second_moves += result.second_move ? 1 : 0;
    const RECT& before = result.before;
    const RECT& after = result.after;
    // The horizontal spans must not overlap, though they may touch. With the button at 100 to 175
    // before, its new left must be at least 175 or at most 25.
    const bool clear = after.left >= before.right || after.right <= before.left;
    const bool inside = after.left >= 0 && after.top >= 0 && after.right <= e2e::kWindowWidth &&
                        after.bottom <= e2e::kWindowHeight;
    const bool sized = after.right - after.left == kButtonWidth && after.bottom - after.top == kButtonHeight;
    // PtInRect leaves out the right and bottom edges, so a pointer exactly on after.right counts
    // as clear of the button.
    if (!Check(result.jumped && clear && inside && sized && PtInRect(&after, result.point) == FALSE,
               name + ": " + e2e::Describe(before) + " -> " + e2e::Describe(after) +
                   " jumped clear of the old span and the pointer, inside the window")) {
      return -1;
    }
  }
  return entries;
}

bool KeyBursts(HWND window, long keys) {
  // Whole cycles through the three buttons, at least one. The default 600 keys give 200 cycles:
  // 601 Tabs go from "Да" to "Нет", 602 Shift+Tabs go back by two to "Выход", and one more Tab
  // wraps round to "Да".
  const long cycles = keys / 3 > 0 ? keys / 3 : 1;
  struct Burst {
    e2e::Key key;
    long count;
    const std::wstring* focus;
    const char* name;
  };
  const Burst bursts[] = {{{VK_TAB, false}, 3 * cycles + 1, &kNo, "Tab"},
                          {{VK_TAB, true}, 3 * cycles + 2, &kExit, "Shift+Tab"},
                          {{VK_TAB, false}, 1, &kYes, "Tab"}};
  for (const Burst& burst : bursts) {
    for (long i = 0; i < burst.count; ++i) {
      e2e::Press(burst.key);
    }
    const HWND expected = ChildWithText(window, *burst.focus);
    // Polled for up to 10 seconds, as the program may still be working through the queued keys.
    if (!Check(e2e::WaitUntil([&] { return e2e::FocusOf(window) == expected; }, 10s),
               std::to_string(burst.count) + " x " + burst.name + " leaves the focus on \"" +
                   e2e::Utf8(*burst.focus) + "\"")) {
      return false;
    }
  }
  std::printf("key bursts: %ld x Tab, %ld x Shift+Tab; focus where expected\n", 3 * cycles + 1,
              3 * cycles + 2);
  return true;
}

int Soak(const Options& options) {
  e2e::ParkPointer();
  e2e::SurveyProcess process(options.exe, false);
  if (!Check(process.Started(), "the program starts")) {
    return 1;
  }
  HWND window = process.WaitForWindow(kCaption, L"", 30s);
  if (!Check(window != nullptr, "its window appears")) {
    return 1;
  }
  const SIZE_T start = WorkingSetKib(process.Id());
  // A tenth of the entries, at most 200: 2000 gives 200, 500 gives 50, and fewer than 10 gives 0,
  // which skips the warm-up and its memory comparison.
  const long warm_up = options.entries / 10 < 200 ? options.entries / 10 : 200;
  long second_moves = 0;
  SIZE_T warm = 0;
  long made = 0;
  if (warm_up > 0) {
    made = Enter(window, warm_up, second_moves);
    warm = WorkingSetKib(process.Id());
  }
  // Goes on only if the warm-up made all its entries; it may have failed with -1 or stopped early
  // with the button covered.
  if (made == warm_up) {
    const long more = Enter(window, options.entries - warm_up, second_moves);
    // A failed second part must replace the sum, or 200 + -1 would pass as 199 entries made.
    made = more < 0 ? -1 : made + more;
  }
  if (made < 0) {
    return 1;
  }
  const SIZE_T end = WorkingSetKib(process.Id());
  std::printf("entries: %ld, never caught, always inside; %ld needed a second move\n", made, second_moves);
  std::printf("working set KiB: start %zu, warm %zu, end %zu\n", static_cast<std::size_t>(start),
              static_cast<std::size_t>(warm), static_cast<std::size_t>(end));
  bool ok = Check(warm == 0 || end <= warm + kGrowthLimitKib, "the working set stays flat after the warm-up");

  e2e::ParkPointer();
  // The call stands before && ok so that it runs even after an earlier failure; the checks below
  // keep the same order.
  ok = KeyBursts(window, options.keys) && ok;

  const auto yes = e2e::RectOf(window, kYes);
  if (!Check(yes.has_value() && yes->top == 136, "\"Да\" in place after the bursts")) {
    return 1;
  }
  e2e::MoveAndClick(e2e::ToScreen(window, Centre(*yes)));
  ok = Check(e2e::WaitUntil(
                 [&] {
                   const auto exit = e2e::RectOf(window, kExit);
                   return exit && exit->top == 136;
                 },
                 5s),
             "\"Да\" shows the verdict view") &&
       ok;
  e2e::ParkPointer();
  const HWND yes_button = ChildWithText(window, kYes);
  ok = Check(e2e::WaitUntil([&] { return e2e::FocusOf(window) == yes_button; }, 5s),
             "\"Да\" keeps the focus after its click") &&
       ok;
  const long spaces = 3 * (options.keys / 3 > 0 ? options.keys / 3 : 1);
  for (long i = 0; i < spaces; ++i) {
    e2e::Press({VK_SPACE, false});
  }
  const auto exit = e2e::RectOf(window, kExit);
  ok = Check(!process.WaitForExit(800ms).has_value() && exit && exit->top == 136,
             std::to_string(spaces) + " x Space on the parked \"Да\" keeps the verdict view") &&
       ok;
  std::printf("Space burst: %ld x Space on the parked Yes\n", spaces);
  if (exit) {
    e2e::MoveAndClick(e2e::ToScreen(window, Centre(*exit)));
  }
  const auto code = process.WaitForExit(10s);
  ok = Check(code.has_value() && *code == 0, "\"Выход\" ends the program with exit code 0") && ok;
  if (ok) {
    std::printf("Yes -> Exit: exit code 0\n");
  }
  return ok ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  // Arguments are read in pairs; a last flag without a value is not looked at, and an unknown flag
  // is passed over with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::wstring_view flag = argv[i];
    if (flag == L"--exe") {
      options.exe = argv[i + 1];
    } else if (flag == L"--entries") {
      options.entries = std::wcstol(argv[i + 1], nullptr, 10);
    } else if (flag == L"--keys") {
      options.keys = std::wcstol(argv[i + 1], nullptr, 10);
    }
  }
  // wcstol gives 0 for text that is no number, so that is refused here too.
  if (options.exe.empty() || options.entries < 1 || options.keys < 1) {
    std::fprintf(stderr, "usage: survey_wine_soak --exe PATH [--entries N] [--keys N]\n");
    return 2;
  }
  return Soak(options);
}
