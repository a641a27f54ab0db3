// What a person does with the survey window, and what they must then see.
#include "scenarios.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

#include "placement.h"
#include "pointer_entry.h"
#include "screen_capture.h"
#include "survey_process.h"
#include "user_input.h"
#include "window_geometry.h"

namespace e2e {

namespace {

const std::wstring kCaption = L"Соц. опрос";
const std::wstring kQuestion = L"Ты дурак?";
const std::wstring kYes = L"Да";
const std::wstring kNo = L"Нет";
const std::wstring kExit = L"Выход";
const std::wstring kCredit = L"created by Tavrendo";
const std::wstring kVerdict = L"Мы и не сомневались!";
constexpr auto kStartTimeout = 30s;  // the first start in a fresh prefix is slow

// A control's expected place. Labels size themselves to their caption, so
// for them width and height are the most the stored box allows.
struct Place {
  const std::wstring* text;
  bool button;
  LONG left, top, width, height;
};

const std::array kQuestionView{
    Place{&kYes, true, 86, 136, 75, 25},       Place{&kNo, true, 265, 136, 75, 25},
    Place{&kExit, true, 176, 1000, 75, 25},    Place{&kQuestion, false, 86, 32, 254, 76},
    Place{&kCredit, false, 272, 168, 145, 16}, Place{&kVerdict, false, 8, 1000, 415, 58},
};

const std::array kVerdictView{
    Place{&kYes, true, 86, 1000, 75, 25},      Place{&kNo, true, -1, 1000, 75, 25},
    Place{&kExit, true, 176, 136, 75, 25},     Place{&kQuestion, false, 86, 1000, 254, 76},
    Place{&kCredit, false, 272, 168, 145, 16}, Place{&kVerdict, false, 8, 40, 415, 58},
};

// Everything the view shows where it should; left -1 means "anywhere".
void ExpectView(HWND window, std::span<const Place> view, Report& report) {
  const auto children = Children(window);
  for (const Place& place : view) {
    const Child* child = FindChild(children, *place.text);
    const std::string name = "\"" + Utf8(*place.text) + "\"";
    if (!report.Expect(child != nullptr, name + " exists")) {
      continue;
    }
    const RECT& r = child->rect;
    const LONG width = r.right - r.left;
    const LONG height = r.bottom - r.top;
    const bool size_ok = place.button ? width == place.width && height == place.height
                                      : width > 0 && width <= place.width && height > 0;
    const bool left_ok = place.left < 0 || r.left == place.left;
    report.Expect(left_ok && r.top == place.top && size_ok,
                  name + " at " + Describe(r) + (place.button ? "" : " (fits its stored box)"));
  }
}

// A play that makes "Нет" jump may find it come to rest wholly under "Да"
// (about one jump in 58,000), where no pointer reaches it: it then begins
// again on a fresh start.
enum class Played : std::uint8_t { Done, Again };

// How every scenario begins: the pointer parked off the window, so that the
// first entry is one the scenario makes; a fresh start; its window open.
// The play gets the process and the window, and runs only if both came up.
template <class Play>
void WithSurvey(const Options& options, Report& report, Play&& play) {
  constexpr int kStarts = 3;
  for (int start = 1; start <= kStarts; ++start) {
    ParkPointer();
    SurveyProcess process(options.exe, false);  // ended, if need be, when it goes
    if (!report.Expect(process.Started(), "the program starts")) {
      return;
    }
    HWND window = process.WaitForWindow(kCaption, L"", kStartTimeout);
    if (!report.Expect(window != nullptr, "its window \"" + Utf8(kCaption) + "\" appears")) {
      return;
    }
    if constexpr (std::is_void_v<decltype(play(process, window))>) {
      play(process, window);
      return;
    } else {
      if (play(process, window) == Played::Done) {
        return;
      }
      report.Note("starting the survey again");
    }
  }
  report.Expect(false, "\"Нет\" came to rest out of the pointer's reach in " + std::to_string(kStarts) +
                           " starts in a row");
}

// Nothing while a person can reach "Нет"; else what the play does next.
std::optional<Played> UnlessReachable(HWND window, const std::string& what, Report& report) {
  const auto children = Children(window);
  const Child* no = FindChild(children, kNo);
  if (no == nullptr) {
    report.Expect(false, what + ": \"Нет\" exists");
    return Played::Done;
  }
  if (!ReachablePoint(children, *no)) {
    report.Note(what + ": \"Нет\" lies wholly under another button at " + Describe(no->rect) +
                ", where no pointer reaches it");
    return Played::Again;
  }
  return std::nullopt;
}

// Clicks the control at a point nothing covers.
bool ClickOn(HWND window, const std::wstring& text, Report& report) {
  const auto children = Children(window);
  const Child* child = FindChild(children, text);
  const auto point = child != nullptr ? ReachablePoint(children, *child) : std::nullopt;
  if (!report.Expect(point.has_value(), "\"" + Utf8(text) + "\" can be reached")) {
    return false;
  }
  MoveTo(ToScreen(window, *point));
  Click();
  return true;
}

void ExpectExit(SurveyProcess& process, DWORD expected, const std::string& how, Report& report) {
  const auto code = process.WaitForExit(10s);
  report.Expect(code.has_value() && *code == expected,
                how + ": the program ends with exit code " + std::to_string(expected) +
                    (code ? " (got " + std::to_string(*code) + ")" : " (still running)"));
}

void CloseBySystem(SurveyProcess& process, HWND window, Report& report) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  ExpectExit(process, 0, "WM_CLOSE", report);
}

// Handlers move controls one at a time; wait for the last one they move.
bool WaitForTop(HWND window, const std::wstring& text, LONG top) {
  return WaitUntil(
      [&] {
        const auto r = RectOf(window, text);
        return r && r->top == top;
      },
      5s);
}

// The caption's ink reaches into the right end of its label: not clipped.
void ExpectWholeCaption(const Capture& shot, HWND window, const std::wstring& text, Report& report) {
  const auto r = RectOf(window, text);
  if (!r) {
    return;
  }
  const LONG quarter = (r->right - r->left) / 4;
  const RECT right_end{r->right - quarter, r->top, r->right, r->bottom};
  const RECT left_end{r->left, r->top, r->left + quarter, r->bottom};
  report.Expect(shot.InkIn(left_end) > 20 && shot.InkIn(right_end) > 20,
                "\"" + Utf8(text) + "\" is drawn whole, " + std::to_string(r->right - r->left) + " px wide");
}

// The size of the large type, apart from any reference image: the "Т" that
// opens the question, a 64-pixel em, stands 44 pixels high (the cap height
// of Liberation Sans Narrow and of Liberation Sans alike is 1409/2048 em).
void ExpectCapHeight(const Capture& shot, Report& report) {
  const RECT first_letter{86, 32, 120, 108};
  const int rows = shot.InkRows(first_letter);
  report.Expect(rows >= 43 && rows <= 45, "the question's capital is " + std::to_string(rows) +
                                              " px high (44 expected for a 64 px em)");
}

Capture Screenshot(HWND window, const Options& options, const std::wstring& name, Report& report) {
  RECT outer{};
  GetWindowRect(window, &outer);
  // Let the last change reach the screen.
  RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(150);
  Capture shot(outer);
  report.Expect(shot.SaveBmp(options.out_dir + L"\\" + name + L".bmp"),
                "screenshot " + Utf8(name) + " saved");
  return shot;
}

// A mouse message for the button at a point of it, posted as one queued
// before it moved away would arrive; the real cursor stays where it is.
void PostPointer(HWND window, const std::wstring& text, UINT message, POINT client_point) {
  const auto children = Children(window);
  const Child* button = FindChild(children, text);
  if (button == nullptr) {
    return;
  }
  const LPARAM at = MAKELPARAM(client_point.x - button->rect.left, client_point.y - button->rect.top);
  PostMessageW(button->hwnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, at);
}

std::optional<POINT> UncoveredPointOf(HWND window, const std::wstring& text) {
  const auto children = Children(window);
  const Child* child = FindChild(children, text);
  return child != nullptr ? ReachablePoint(children, *child) : std::nullopt;
}

bool StaysAt(HWND window, const std::wstring& text, const RECT& place, std::chrono::milliseconds time) {
  return !WaitUntil(
      [&] {
        const auto r = RectOf(window, text);
        return !r || EqualRect(&*r, &place) == FALSE;
      },
      time);
}

// The jump is the one a tick between the entry and its sighting draws.
bool Seeded(const RECT& before, const RECT& after, std::uint32_t first, const std::string& what,
            Report& report) {
  const std::uint32_t last = Ticks();
  return report.Expect(!SeedingTicks(before, after, first, last).empty(),
                       what + ": a tick in " + std::to_string(first) + ".." + std::to_string(last) +
                           " ms draws " + Describe(after) + " from " + Describe(before));
}

void Geometry(const Options& options, Report& report) {
  WithSurvey(options, report, [&](SurveyProcess& process, HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const LONG screen_w = GetSystemMetrics(SM_CXSCREEN);
    const LONG screen_h = GetSystemMetrics(SM_CYSCREEN);
    report.Expect(outer.right - outer.left == kWindowWidth && outer.bottom - outer.top == kWindowHeight,
                  "window is 426 x 191: " + Describe(outer));
    report.Expect(outer.left == (screen_w - kWindowWidth) / 2 && outer.top == (screen_h - kWindowHeight) / 2,
                  "window is centred on the " + std::to_string(screen_w) + " x " + std::to_string(screen_h) +
                      " screen");
    const RECT client = ClientRectOnScreen(window);
    report.Expect(EqualRect(&client, &outer) != FALSE, "no border: client area = window");
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    report.Expect((style & WS_POPUP) != 0 && (style & (WS_CAPTION | WS_THICKFRAME)) == 0,
                  "pop-up without title bar or frame");

    ExpectView(window, kQuestionView, report);
    const auto children = Children(window);
    std::wstring stack;
    for (const Child& child : children) {
      stack += (stack.empty() ? L"" : L" > ") + child.text;
    }
    report.Expect(children.size() == kQuestionView.size() &&
                      std::equal(children.begin(), children.end(), kQuestionView.begin(),
                                 [](const Child& c, const Place& p) { return c.text == *p.text; }),
                  "stacking, top first: " + Utf8(stack));
    const Child* yes = FindChild(children, kYes);
    report.Expect(yes != nullptr && WaitUntil([&] { return FocusOf(window) == yes->hwnd; }, 3s),
                  "\"Да\" has the focus");
    const Capture shot = Screenshot(window, options, L"question", report);
    ExpectWholeCaption(shot, window, kQuestion, report);
    ExpectWholeCaption(shot, window, kCredit, report);
    ExpectCapHeight(shot, report);
    CloseBySystem(process, window, report);
  });
}

void Evade(const Options& options, Report& report) {
  WithSurvey(options, report, [&](SurveyProcess& process, HWND window) -> Played {
    for (int entry = 1; entry <= 30; ++entry) {
      if (const auto then = UnlessReachable(window, "entry " + std::to_string(entry), report)) {
        return *then;
      }
      const auto children = Children(window);
      const Child* no = FindChild(children, kNo);
      const auto point = no != nullptr ? ReachablePoint(children, *no) : std::nullopt;
      if (!report.Expect(point.has_value(),
                         "entry " + std::to_string(entry) + ": part of \"Нет\" is uncovered")) {
        return Played::Done;
      }
      // Straight from where the pointer is, with no stop in between.
      const Entry result = EnterButton(window, kNo, *point);
      const std::string name = "entry " + std::to_string(entry);
      if (!report.Expect(result.reached, name + ": the pointer reaches \"Нет\"")) {
        return Played::Done;
      }
      if (result.second_move) {
        std::printf("note %s: the first move was lost on the way, a second one on the button made it jump\n",
                    name.c_str());
      }
      const RECT& before = result.before;
      const RECT& after = result.after;
      const bool clear = after.left >= before.right || after.right <= before.left;
      const bool inside =
          after.left >= 0 && after.top >= 0 && after.right <= kWindowWidth && after.bottom <= kWindowHeight;
      if (!report.Expect(result.jumped && clear && inside && PtInRect(&after, result.point) == FALSE,
                         name + ": " + Describe(before) + " -> " + Describe(after) +
                             " clear of the old span, inside the window")) {
        return Played::Done;
      }
    }
    // A click where "Нет" was hits no button.
    Click();
    const auto yes = RectOf(window, kYes);
    report.Expect(!process.WaitForExit(800ms).has_value() && yes && yes->top == 136,
                  "a click where \"Нет\" was does nothing");
    // A press and release on "Нет" with no entry before them, the cursor
    // parked off the window: the press enters first and never becomes a click.
    ParkPointer();
    for (int press = 1; press <= 3; ++press) {
      const std::string name = "press " + std::to_string(press);
      if (const auto then = UnlessReachable(window, name, report)) {
        return *then;
      }
      const auto point = UncoveredPointOf(window, kNo);
      const auto before = RectOf(window, kNo);
      if (!report.Expect(point && before, name + ": \"Нет\" is uncovered")) {
        return Played::Done;
      }
      PostPointer(window, kNo, WM_LBUTTONDOWN, *point);
      PostPointer(window, kNo, WM_LBUTTONUP, *point);
      const bool jumped = !StaysAt(window, kNo, *before, 3s);
      report.Expect(jumped && !process.WaitForExit(500ms).has_value(),
                    name + ": a press with no entry makes \"Нет\" jump and does not close");
    }
    CloseBySystem(process, window, report);
    return Played::Done;
  });
}

void Answer(const Options& options, Report& report) {
  WithSurvey(options, report, [&](SurveyProcess& process, HWND window) {
    if (!ClickOn(window, kYes, report)) {
      return;
    }
    report.Expect(WaitForTop(window, kExit, 136), "\"Да\" brings the verdict into view");
    ExpectView(window, kVerdictView, report);
    const Capture shot = Screenshot(window, options, L"verdict", report);
    ExpectWholeCaption(shot, window, kVerdict, report);
    if (ClickOn(window, kExit, report)) {
      ExpectExit(process, 0, "\"Выход\"", report);
    }
  });
}

bool HasFocus(HWND window, const std::wstring& text) {
  const auto children = Children(window);
  const Child* child = FindChild(children, text);
  return child != nullptr && FocusOf(window) == child->hwnd;
}

enum class Then : std::uint8_t { Focus, Exit, Verdict };
struct KeyStep {
  Key key;
  Then then;
  const std::wstring* focus = nullptr;  // for Then::Focus
};
struct KeyCase {
  const char* name;
  std::vector<KeyStep> steps;
};

void Keys(const Options& options, Report& report) {
  const Key tab{VK_TAB};
  const Key back{VK_TAB, true};
  const Key space{VK_SPACE};
  const Key enter{VK_RETURN};
  const std::vector<KeyCase> cases{
      {"Tab, Space: \"Нет\" from the keyboard", {{tab, Then::Focus, &kNo}, {space, Then::Exit}}},
      {"Tab, Tab, Enter: the parked \"Выход\"",
       {{tab, Then::Focus, &kNo}, {tab, Then::Focus, &kExit}, {enter, Then::Exit}}},
      {"Shift+Tab, Space: backwards onto \"Выход\"", {{back, Then::Focus, &kExit}, {space, Then::Exit}}},
      {"Tab x3, Space, Shift+Tab, Enter: round to \"Да\", answer, then leave",
       {{tab, Then::Focus, &kNo},
        {tab, Then::Focus, &kExit},
        {tab, Then::Focus, &kYes},
        {space, Then::Verdict},
        {back, Then::Focus, &kExit},
        {enter, Then::Exit}}},
  };
  for (const KeyCase& keys : cases) {
    report.Note(keys.name);
    WithSurvey(options, report, [&](SurveyProcess& process, HWND window) {
      report.Expect(WaitUntil([&] { return GetForegroundWindow() == window; }, 3s),
                    "the window is in the foreground");
      for (const KeyStep& step : keys.steps) {
        Press(step.key);
        switch (step.then) {
          case Then::Focus:
            report.Expect(WaitUntil([&] { return HasFocus(window, *step.focus); }, 3s),
                          "focus on \"" + Utf8(*step.focus) + "\"");
            break;
          case Then::Verdict:
            report.Expect(WaitForTop(window, kExit, 136) && !process.WaitForExit(0ms),
                          "the verdict shows and the program runs on");
            break;
          case Then::Exit:
            ExpectExit(process, 0, "the key", report);
            break;
        }
      }
    });
  }
}

// Another program's window, beside the survey's in the screen's top left
// corner. Its messages are handled while a wait for it pumps them.
class OtherWindow {
 public:
  OtherWindow() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"SurveyE2eOtherWindow";
    window_class.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassW(&window_class);
    hwnd_ =
        CreateWindowExW(0, window_class.lpszClassName, L"Another program", WS_POPUP | WS_BORDER | WS_VISIBLE,
                        kPlace.left, kPlace.top, kPlace.right - kPlace.left, kPlace.bottom - kPlace.top,
                        nullptr, nullptr, window_class.hInstance, nullptr);
  }
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;
  OtherWindow(OtherWindow&&) = delete;
  OtherWindow& operator=(OtherWindow&&) = delete;
  ~OtherWindow() {
    if (hwnd_ != nullptr) {
      DestroyWindow(hwnd_);
    }
  }

  [[nodiscard]] HWND Handle() const { return hwnd_; }
  [[nodiscard]] static POINT Inside() { return {kPlace.left + 40, kPlace.top + 40}; }

  template <class Predicate>
  bool PumpUntil(Predicate&& holds, std::chrono::milliseconds timeout) {
    return WaitUntil(
        [&] {
          MSG message{};
          while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
          }
          return holds();
        },
        timeout);
  }

 private:
  static constexpr RECT kPlace{20, 20, 220, 140};
  HWND hwnd_ = nullptr;
};

// A person moves the focus to "Нет" with Tab, clicks another program's
// window, then clicks the survey's empty background to come back: the focus
// is on "Нет" again, and Space there answers No.
void Reactivate(const Options& options, Report& report) {
  WithSurvey(options, report, [&](SurveyProcess& process, HWND window) {
    report.Expect(WaitUntil([&] { return GetForegroundWindow() == window; }, 3s),
                  "the window is in the foreground");
    Press({VK_TAB});
    if (!report.Expect(WaitUntil([&] { return HasFocus(window, kNo); }, 3s),
                       "Tab puts the focus on \"Нет\"")) {
      return;
    }
    OtherWindow other;
    if (!report.Expect(other.Handle() != nullptr, "another window opens")) {
      return;
    }
    MoveAndClick(OtherWindow::Inside());
    if (!report.Expect(other.PumpUntil([&] { return GetForegroundWindow() == other.Handle(); }, 3s),
                       "a click on the other window brings it to the front")) {
      return;
    }
    // Left of the question, above the buttons: no control lies there.
    MoveAndClick(ToScreen(window, {30, 60}));
    if (!report.Expect(other.PumpUntil([&] { return GetForegroundWindow() == window; }, 3s),
                       "a click on the survey's background brings it back to the front")) {
      return;
    }
    const bool back = other.PumpUntil([&] { return HasFocus(window, kNo); }, 3s);
    const HWND focus = FocusOf(window);
    report.Expect(back, "the focus is on \"Нет\" again" + std::string(back ? ""
                                                                      : focus == window
                                                                          ? " (it is on the window itself)"
                                                                          : " (it is elsewhere)"));
    Press({VK_SPACE});
    ExpectExit(process, 0, "Space on \"Нет\" after coming back", report);
  });
}

void Close(const Options& options, Report& report) {
  WithSurvey(options, report,
             [&](SurveyProcess& process, HWND window) { CloseBySystem(process, window, report); });
}

// A copy of the exe whose stored window description goes by another name,
// so the program cannot find it. (Wine's UpdateResource does not delete.)
bool StripDescription(const std::wstring& from, const std::wstring& to) {
  std::vector<char> image;
  if (FILE* in = _wfopen(from.c_str(), L"rb"); in != nullptr) {
    char buffer[65536];
    for (std::size_t n = 0; (n = std::fread(buffer, 1, sizeof(buffer), in)) > 0;) {
      image.insert(image.end(), buffer, buffer + n);
    }
    std::fclose(in);
  }
  // The resource directory keeps names as a length, then UTF-16LE.
  const std::string name(
      "\x06\0T\0F\0O\0R\0M\0"
      "1\0",
      14);
  const auto at = std::search(image.begin(), image.end(), name.begin(), name.end());
  if (at == image.end()) {
    return false;
  }
  *(at + 12) = '0';
  FILE* out = _wfopen(to.c_str(), L"wb");
  if (out == nullptr) {
    return false;
  }
  const bool written = std::fwrite(image.data(), 1, image.size(), out) == image.size();
  return std::fclose(out) == 0 && written;
}

void StartupError(const Options& options, Report& report) {
  const std::wstring broken = options.out_dir + L"\\survey-without-description.exe";
  if (!report.Expect(StripDescription(options.exe, broken), "a copy of the exe without TFORM1 is made")) {
    return;
  }
  // No standard handles, as when started from the desktop: writing the
  // message to stderr must not crash it.
  SurveyProcess process(broken, true);
  if (!report.Expect(process.Started(), "the copy starts")) {
    return;
  }
  HWND box = process.WaitForWindow(L"", L"#32770", kStartTimeout);
  if (!report.Expect(box != nullptr, "a message box appears")) {
    return;
  }
  std::wstring shown;
  for (const Child& child : Children(box)) {
    shown += child.text + L" | ";
  }
  report.Expect(shown.find(L"Form resource TForm1 not found.") != std::wstring::npos,
                "it names the missing description: " + Utf8(shown));
  report.Expect(process.WaitForWindow(kCaption, L"", 0ms) == nullptr, "no survey window shows");
  Screenshot(box, options, L"startup-error", report);
  WaitUntil([&] { return GetForegroundWindow() == box; }, 3s);
  Press({VK_RETURN});
  const auto code = process.WaitForExit(10s);
  report.Expect(code.has_value() && *code != 0,
                "after OK the program ends with a non-zero exit code (" +
                    (code ? std::to_string(*code) : std::string("still running")) + ")");
}

// The exe's tick, read through what it does: every jump must be the draw of
// a tick between the entry and its sighting, and the jumps spread out.
void Seeding(const Options& options, Report& report) {
  WithSurvey(options, report, [&](SurveyProcess& process, HWND window) -> Played {
    constexpr int kJumps = 40;
    std::set<std::pair<LONG, LONG>> places;
    std::uint32_t widest = 0;
    for (int entry = 1; entry <= kJumps; ++entry) {
      const std::string name = "entry " + std::to_string(entry);
      if (const auto then = UnlessReachable(window, name, report)) {
        return *then;
      }
      const auto point = UncoveredPointOf(window, kNo);
      if (!report.Expect(point.has_value(), name + ": part of \"Нет\" is uncovered")) {
        return Played::Done;
      }
      const std::uint32_t first = Ticks();
      const Entry result = EnterButton(window, kNo, *point);
      if (!report.Expect(result.jumped, name + ": \"Нет\" jumps") ||
          !Seeded(result.before, result.after, first, name, report)) {
        return Played::Done;
      }
      widest = std::max(widest, Ticks() - first);
      places.insert({result.after.left, result.after.top});
    }
    report.Note("widest window between entry and sighting: " + std::to_string(widest) + " ms");
    report.Expect(places.size() * 10 >= kJumps * 9,
                  std::to_string(places.size()) + " distinct places in " + std::to_string(kJumps) + " jumps");
    CloseBySystem(process, window, report);
    return Played::Done;
  });
}

// Mouse moves that reach "Нет" after it has jumped away: posted for its
// place with the cursor elsewhere, and the real move behind a posted one
// that made it jump. Neither may move it again.
void Stale(const Options& options, Report& report) {
  WithSurvey(options, report, [&](SurveyProcess& process, HWND window) -> Played {
    const auto start = RectOf(window, kNo);
    const auto point = UncoveredPointOf(window, kNo);
    if (!report.Expect(start && point, "\"Нет\" is uncovered")) {
      return Played::Done;
    }
    for (int i = 0; i < 3; ++i) {
      PostPointer(window, kNo, WM_MOUSEMOVE, *point);
    }
    report.Expect(StaysAt(window, kNo, *start, 800ms),
                  "moves posted for \"Нет\" with the cursor off the window leave it where it is");
    for (int trial = 1; trial <= 15; ++trial) {
      const std::string name = "trial " + std::to_string(trial);
      if (const auto then = UnlessReachable(window, name, report)) {
        return *then;
      }
      const auto at = UncoveredPointOf(window, kNo);
      const auto before = RectOf(window, kNo);
      if (!report.Expect(at && before, name + ": \"Нет\" is uncovered")) {
        return Played::Done;
      }
      const std::uint32_t first = Ticks();
      // Posted messages are read before input: the posted move makes the
      // jump, and the real one arrives for the place it left.
      if (!report.Expect(MoveTo(ToScreen(window, *at)), name + ": the cursor reaches \"Нет\"")) {
        return Played::Done;
      }
      PostPointer(window, kNo, WM_MOUSEMOVE, *at);
      if (!report.Expect(!StaysAt(window, kNo, *before, 3s), name + ": \"Нет\" jumps")) {
        return Played::Done;
      }
      Sleep(300);
      const auto after = RectOf(window, kNo);
      const bool clear = after && (after->left >= before->right || after->right <= before->left);
      if (!report.Expect(clear, name + ": one jump, clear of the old span: " + Describe(*before) + " -> " +
                                    (after ? Describe(*after) : std::string("gone"))) ||
          !Seeded(*before, *after, first, name, report)) {
        return Played::Done;
      }
    }
    report.Expect(!process.WaitForExit(0ms).has_value(), "the program runs on");
    CloseBySystem(process, window, report);
    return Played::Done;
  });
}

// With the text drawn at a higher DPI the window and everything in it grow
// with it: no caption spills out of its control, no control out of the window.
void Scaled(const Options& options, Report& report) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  report.Expect(dpi > 96, "the prefix draws text at " + std::to_string(dpi) + " dpi");
  const double scale = dpi / 96.0;
  const auto scaled = [scale](LONG value) { return static_cast<LONG>(std::lround(value * scale)); };
  WithSurvey(options, report, [&](SurveyProcess& process, HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    const LONG width = outer.right - outer.left;
    const LONG height = outer.bottom - outer.top;
    report.Expect(width == scaled(kWindowWidth) && height == scaled(kWindowHeight),
                  "the window grows with its text: " + Describe(outer));
    const Capture shot = Screenshot(window, options, L"question-scaled", report);
    const LONG margin = scaled(12);
    for (const Child& child : Children(window)) {
      const RECT& r = child.rect;
      if (r.top >= height) {
        continue;  // parked
      }
      const std::string name = "\"" + Utf8(child.text) + "\" at " + Describe(r);
      report.Expect(r.left >= 0 && r.right <= width && r.bottom <= height, name + " lies inside the window");
      const RECT left_of{r.left - margin, r.top, r.left, r.bottom};
      const RECT right_of{r.right, r.top, std::min(r.right + margin, width), r.bottom};
      report.Expect(shot.InkIn(left_of) == 0 && shot.InkIn(right_of) == 0,
                    name + ": its caption stays inside");
    }
    CloseBySystem(process, window, report);
  });
}

constexpr std::array kScenarios{
    Scenario{"geometry", &Geometry}, Scenario{"evade", &Evade},
    Scenario{"answer", &Answer},     Scenario{"keys", &Keys},
    Scenario{"close", &Close},       Scenario{"startup-error", &StartupError},
    Scenario{"seeding", &Seeding},   Scenario{"stale", &Stale},
    Scenario{"scaled", &Scaled},     Scenario{"reactivate", &Reactivate},
};

}  // namespace

std::span<const Scenario> Scenarios() { return kScenarios; }

}  // namespace e2e
