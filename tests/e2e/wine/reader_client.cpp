// What a screen reader finds in the survey exe, asked as one asks from its
// own process: each control's accessible object (MSAA, through WM_GETOBJECT)
// and the state-change events the program raises.
//
//   survey_reader_client --exe PATH [--scenario reader] [--out DIR]
//
// A label on the parking row must be off screen to the reader until it comes
// into view, and say so by one state-change event; buttons are never off
// screen, since Tab still reaches them. An object the reader kept from before
// the label came into view says so too, as a fresh one does. Exit code 0
// when every expectation held.
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check.h"
#include "survey_process.h"
#include "user_input.h"
#include "win.h"
#include "window_geometry.h"

namespace {

using namespace std::chrono_literals;
using e2e::Report;

const std::wstring kCaption = L"Соц. опрос";
const std::map<std::string, std::wstring> kTexts = {
    {"Label1", L"Ты дурак?"}, {"Label2", L"created by Tavrendo"},  {"Button1", L"Да"}, {"Button2", L"Нет"},
    {"Button3", L"Выход"},    {"Label3", L"Мы и не сомневались!"},
};

// State-change events of the program's controls, in the order heard.
std::vector<HWND> g_state_changes;

void CALLBACK Heard(HWINEVENTHOOK /*hook*/, DWORD event, HWND hwnd, LONG object, LONG child, DWORD /*thread*/,
                    DWORD /*time*/) {
  if (event == EVENT_OBJECT_STATECHANGE && object == OBJID_CLIENT && child == CHILDID_SELF) {
    g_state_changes.push_back(hwnd);
  }
}

// Lets the events that have come in reach Heard, for that long.
void Listen(std::chrono::milliseconds time) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < deadline) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessageW(&message);
    }
    Sleep(10);
  }
}

// An accessible object a reader holds, released when it lets go.
struct ReleaseObject {
  void operator()(IAccessible* accessible) const { accessible->Release(); }
};
using Object = std::unique_ptr<IAccessible, ReleaseObject>;

// The control's client object, as a reader asks for it; null when none
// comes.
Object ObjectOf(HWND control) {
  IAccessible* accessible = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                        reinterpret_cast<void**>(&accessible)))) {
    return nullptr;
  }
  return Object(accessible);
}

// The object's MSAA state now; nothing when it cannot be read.
std::optional<LONG> StateOf(IAccessible* accessible) {
  if (accessible == nullptr) {
    return std::nullopt;
  }
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  VARIANT state{};
  if (FAILED(accessible->get_accState(self, &state)) || state.vt != VT_I4) {
    return std::nullopt;
  }
  return state.lVal;
}

std::string Hex(LONG value) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08lx", static_cast<unsigned long>(value));
  return hex;
}

class Reader {
 public:
  Reader(HWND window, Report& report) : report_(report) {
    for (const auto& [name, text] : kTexts) {
      const auto children = e2e::Children(window);
      const e2e::Child* child = e2e::FindChild(children, text);
      if (report.Expect(child != nullptr, name + " exists")) {
        controls_[name] = child->hwnd;
      }
    }
  }

  // Off screen exactly for those named, focusable for every button, read
  // from a fresh object each.
  void ExpectOffscreen(const std::vector<std::string>& offscreen, const std::string& when) {
    for (const auto& [name, hwnd] : controls_) {
      const auto state = StateOf(ObjectOf(hwnd).get());
      if (!report_.Expect(state.has_value(), when + ": " + name + "'s state can be read")) {
        continue;
      }
      const bool expected = std::find(offscreen.begin(), offscreen.end(), name) != offscreen.end();
      const bool is = (*state & STATE_SYSTEM_OFFSCREEN) != 0;
      report_.Expect(is == expected, when + ": " + name + (expected ? " is" : " is not") +
                                         " off screen (state " + Hex(*state) + ")");
      if (name.starts_with("Button")) {
        report_.Expect((*state & STATE_SYSTEM_FOCUSABLE) != 0, when + ": " + name + " is focusable");
        report_.Expect((*state & STATE_SYSTEM_INVISIBLE) == 0, when + ": " + name + " is not invisible");
      }
    }
  }

  // A reader keeps the objects it was given and reads them again on a
  // change event; the state must follow the control, not the moment the
  // object was made.
  void Keep(const std::string& name) {
    if (const HWND hwnd = Control(name); hwnd != nullptr) {
      kept_[name] = ObjectOf(hwnd);
    }
  }
  void ExpectKept(const std::string& name, bool offscreen, const std::string& when) {
    const auto it = kept_.find(name);
    const auto state = StateOf(it == kept_.end() ? nullptr : it->second.get());
    if (!report_.Expect(state.has_value(), when + ": " + name + "'s kept object can be read")) {
      return;
    }
    report_.Expect((*state & (STATE_SYSTEM_OFFSCREEN | STATE_SYSTEM_INVISIBLE)) ==
                       (offscreen ? STATE_SYSTEM_OFFSCREEN : 0),
                   when + ": " + name + "'s kept object says " +
                       (offscreen ? "off screen" : "on screen and visible") + " (state " + Hex(*state) + ")");
  }

  // How many state-change events each control raised since the last call.
  std::map<std::string, int> Changes() {
    std::map<std::string, int> counts;
    for (HWND hwnd : g_state_changes) {
      for (const auto& [name, control] : controls_) {
        if (control == hwnd) {
          ++counts[name];
        }
      }
    }
    g_state_changes.clear();
    return counts;
  }

  [[nodiscard]] HWND Control(const std::string& name) const {
    const auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
  }

 private:
  Report& report_;
  std::map<std::string, HWND> controls_;
  std::map<std::string, Object> kept_;
};

std::string Describe(const std::map<std::string, int>& counts) {
  std::string text;
  for (const auto& [name, count] : counts) {
    text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
  }
  return text.empty() ? "none" : text;
}

void Run(const std::wstring& exe, Report& report) {
  e2e::SurveyProcess process(exe, false);
  if (!report.Expect(process.Started(), "the program starts")) {
    return;
  }
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_STATECHANGE, nullptr, &Heard,
                                       process.Id(), 0, WINEVENT_OUTOFCONTEXT);
  report.Expect(hook != nullptr, "the state-change events can be heard");
  HWND window = process.WaitForWindow(kCaption, L"", 30s);
  if (!report.Expect(window != nullptr, "its window appears")) {
    return;
  }
  Reader reader(window, report);
  reader.ExpectOffscreen({"Label3"}, "at start");
  reader.Keep("Label3");
  reader.ExpectKept("Label3", true, "at start");
  reader.Keep("Label1");
  reader.ExpectKept("Label1", false, "at start");
  Listen(200ms);
  reader.Changes();

  e2e::Press({VK_SPACE});  // Yes has the focus
  const bool verdict = e2e::WaitUntil(
      [&] {
        const auto r = e2e::RectOf(window, kTexts.at("Label3"));
        return r && r->top == 40;
      },
      5s);
  report.Expect(verdict, "Yes brings the verdict into view");
  Listen(500ms);
  const auto changes = reader.Changes();
  report.Expect(changes == std::map<std::string, int>{{"Label1", 1}, {"Label3", 1}},
                "one state change each for the question and the verdict (heard: " + Describe(changes) + ")");
  reader.ExpectOffscreen({"Label1"}, "after Yes");
  reader.ExpectKept("Label3", false, "after Yes");
  reader.ExpectKept("Label1", true, "after Yes");

  e2e::Press({VK_SPACE});  // Yes again: the same five moves
  Listen(500ms);
  const auto again = reader.Changes();
  report.Expect(again.empty(), "Yes again changes nothing a reader hears (heard: " + Describe(again) + ")");

  e2e::Press({VK_TAB});
  e2e::Press({VK_TAB});  // Exit
  e2e::Press({VK_RETURN});
  const auto code = process.WaitForExit(10s);
  report.Expect(code.has_value() && *code == 0, "Exit ends the program with exit code 0");
  if (hook != nullptr) {
    UnhookWinEvent(hook);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::wstring exe;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::wstring_view(argv[i]) == L"--exe") {
      exe = argv[i + 1];
    }
  }
  if (exe.empty()) {
    std::fprintf(stderr, "usage: survey_reader_client --exe PATH [--scenario reader] [--out DIR]\n");
    return 2;
  }
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Report report;
  Run(exe, report);
  CoUninitialize();
  std::printf("reader: %s\n", report.Failures() == 0 ? "passed" : "FAILED");
  return report.Failures() == 0 ? 0 : 1;
}
