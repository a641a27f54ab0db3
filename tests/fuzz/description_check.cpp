// Checks one reader result against what a caller relies on.
#include "description_check.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/backends/headless/headless_backend.h"
#include "gui/reader/loader.h"
#include "gui/reader/packed.h"
#include "gui/reader/parser.h"
#include "gui/text.h"
#include "unit1.h"

namespace survey_fuzz {

namespace {

// Runs input through the description reader and aborts with a message on stderr when the result
// breaks what callers count on, so a fuzzer sees a broken rule as a crash. Text is read into a
// fresh form; if it also parses, it is packed and sent through the packed check, and both routes
// must agree on acceptance. A rejected input has its error position checked against the input,
// while accepted text has its controls compared with the parsed tree and its form created on the
// headless backend. Require is the common gate, and it ends in Fail, which does not return.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "description check failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

void Require(bool ok, const std::string& what) {
  if (!ok) {
    Fail(what);
  }
}

// Characters per line, counted as the reader counts columns: code points,
// lines split at '\n' only, a leading byte-order mark not counted.
std::vector<std::int32_t> LineLengths(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  // Starts with one empty line, so empty text has one line of length 0 and "ab\n" gives 2 and 0.
  std::vector<std::int32_t> lengths{0};
  for (const char c : text) {
    if (c == '\n') {
      lengths.push_back(0);
    } else if (gui::StartsCodePoint(c)) {
      ++lengths.back();
    }
  }
  return lengths;
}

void CheckError(std::string_view text, const gui::ReadError& error) {
  const std::string where = error.Format("input");
  Require(!error.message.empty(), "empty message at " + where);
  Require(error.position.line >= 1 && error.position.column >= 1, "position before the text: " + where);
  const auto lengths = LineLengths(text);
  Require(static_cast<std::size_t>(error.position.line) <= lengths.size(), "line past the end: " + where);
  const std::int32_t length = lengths[static_cast<std::size_t>(error.position.line) - 1];
  // One column past the last character is allowed, for an error at the end of a line: in "ab"
  // column 3 passes and column 4 fails.
  Require(error.position.column <= length + 1,
          "column past the end of its line (" + std::to_string(length) + " characters): " + where);
}

bool IsClassHandler(const gui::TNotifyEvent& event) {
  const auto handlers = TForm1::ClassInfo().handlers;
  return std::ranges::any_of(handlers, [&](const gui::HandlerInfo& h) { return h.invoke == event.invoke; });
}

void CheckForm(std::string_view text, TForm1& form) {
  // The tree the loader applied must be the one the parser read, whole.
  auto tree = gui::ParseDescription(text);
  Require(tree.HasValue(), "accepted by the loader but not by the parser");
  const auto& children = tree.Value().children;
  const auto& controls = form.Controls();
  // Equal counts must be settled first, as the loop uses one index for both lists.
  Require(controls.size() == children.size(), "controls missing from the window");
  for (std::size_t i = 0; i < controls.size(); ++i) {
    Require(controls[i]->Name == children[i].name, "control " + std::to_string(i) + " out of stored order");
    Require(!controls[i]->Name.empty(), "control without a name");
  }

  std::vector<std::string> names{form.Name};
  for (const auto& control : controls) {
    names.push_back(gui::AsciiUpperCase(control->Name));
  }
  names.front() = gui::AsciiUpperCase(form.Name);
  // Upper case makes names that differ only in case equal, and sorting puts equal names side by
  // side, where adjacent_find can see them.
  std::ranges::sort(names);
  Require(std::ranges::adjacent_find(names) == names.end(), "two components share a name");

  const gui::TControl* references[] = {form.Button1, form.Button2, form.Button3,
                                       form.Label1,  form.Label2,  form.Label3};
  const char* field_names[] = {"Button1", "Button2", "Button3", "Label1", "Label2", "Label3"};
  for (std::size_t i = 0; i < std::size(references); ++i) {
    const gui::TControl* control = references[i];
    Require(control != nullptr, std::string(field_names[i]) + " not set");
    // The pointer is looked up among the controls the form owns before anything is read through
    // it, so a stray one fails here by address alone.
    Require(std::ranges::any_of(controls, [&](const auto& owned) { return owned.get() == control; }),
            std::string(field_names[i]) + " points outside the window");
    Require(gui::EqualsIgnoreCase(control->Name, field_names[i]),
            std::string(field_names[i]) + " names '" + control->Name + "'");
    const bool button = i < 3;
    Require(control->ClassName() == (button ? "TButton" : "TLabel"),
            std::string(field_names[i]) + " has the wrong class");
  }

  for (const auto& control : controls) {
    for (const gui::TNotifyEvent* event : {&control->OnClick, &control->OnMouseEnter}) {
      if (*event) {
        Require(event->target == &form, control->Name + ": event bound to another window");
        Require(IsClassHandler(*event), control->Name + ": event bound to no handler of TForm1");
      }
    }
  }
}

// Nobody waits for the window to close.
class NoOwner final : public gui::FormOwner {
 public:
  void FormClosed(gui::TForm& /*form*/) override {}
};

// A window that reads cleanly can also be created natively.
void CreateNatively(TForm1& form, gui::headless::HeadlessBackend& backend) {
  // Static, so it outlives the form that is given it.
  static NoOwner owner;
  backend.Initialize();
  form.CreateHandle(backend, owner);
  const gui::headless::HeadlessWindow* window = backend.MainWindow();
  if (window == nullptr) {
    Fail("no native window");
  }
  Require(window->Controls().size() == form.Controls().size(), "native controls missing");
}

}  // namespace

bool CheckDescription(std::string_view text) {
  gui::headless::HeadlessBackend backend;  // outlives the native side of the form
  TForm1 form;
  const auto error = gui::ReadDescription(text, form, TForm1::ClassInfo());
  // Whatever the text reader reads, packed, reads the same.
  if (const auto tree = gui::ParseDescription(text)) {
    // CheckPacked returns true for a window and error is empty for one, so the two must match.
    // This runs before the error is handled, which also covers text that parses but that the
    // loader refuses.
    Require(CheckPacked(gui::PackDescription(tree.Value())) == !error,
            "the packed description and its text are read differently");
  }
  if (error) {
    CheckError(text, *error);
    return false;
  }
  CheckForm(text, form);
  CreateNatively(form, backend);
  return true;
}

bool CheckPacked(std::string_view packed) {
  const auto tree = gui::UnpackDescription(packed);
  if (!tree) {
    const gui::ReadError& error = tree.Error();
    const std::string prefix = "packed form, byte ";
    Require(error.position.line == 0, "a packing's error at a line: " + error.Format("input"));
    Require(error.message.starts_with(prefix), "a packing's error names no byte: " + error.message);
    // The offset may equal the size, meaning the end of the input: for 10 bytes, 10 passes and 11
    // fails. The prefix check above makes the substr start at the number.
    Require(std::stoul(error.message.substr(prefix.size())) <= packed.size(),
            "a byte past the end: " + error.message);
    return false;
  }
  Require(gui::PackDescription(tree.Value()) == packed, "unpacked to a tree that packs to other bytes");
  gui::headless::HeadlessBackend backend;
  TForm1 form;
  if (const auto error = gui::ApplyDescription(tree.Value(), form, TForm1::ClassInfo())) {
    Require(!error->message.empty(), "empty message at " + error->Format("input"));
    return false;
  }
  CreateNatively(form, backend);
  return true;
}

}  // namespace survey_fuzz
