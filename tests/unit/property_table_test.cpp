// Every property the class and property tables know, read through the whole
// reader: each valid value is accepted and lands on its component, each
// wrong kind of value is rejected at the value, naming what was expected.
// The cases come from the tables themselves and are judged against the
// expectations written out below, so a mistyped entry fails here.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bound_handler.h"
#include "gui/button.h"
#include "gui/form.h"
#include "gui/label.h"
#include "gui/reader/loader.h"
#include "gui/reader/registry.h"
#include "unit1.h"

namespace survey_test {
namespace {

using gui::ValueType;

// What a property is expected to be, and how to read back what it stored
// on its component (nothing: the value is checked, then kept nowhere).
struct Expected {
  std::string_view name;
  ValueType type;
  // Empty for a property that keeps nothing. Calling an empty std::function throws, so both the
  // reading and the comparison test it first.
  std::function<std::string(const gui::TComponent&)> stored;
  // Comes last and has a default, so that rows of other types can leave it out.
  std::vector<gui::EnumName> names = {};  // Enum: each name and the value it stores
};

// These casts are unchecked. They hold because each Owner pairs its rows with a target of the
// matching class; a control's row run on the form would be undefined behaviour.
const gui::TControl& AsControl(const gui::TComponent& c) { return static_cast<const gui::TControl&>(c); }
const gui::TForm& AsForm(const gui::TComponent& c) { return static_cast<const gui::TForm&>(c); }

// Spells values the way a description does, so that what was stored can be compared with the text
// that was written. Enum values are cast to std::int32_t before they come here.
std::string Text(bool value) { return value ? "True" : "False"; }
std::string Text(std::int32_t value) { return std::to_string(value); }

template <class Enum>
gui::EnumName Named(std::string_view name, Enum value) {
  // The number is taken from the C++ enumerator, so the check ties the name in a description to
  // the constant it must select, whatever that constant's number is.
  return {name, static_cast<std::int32_t>(value)};
}

// The rows are the same for a window and a control, but Font is reached through the concrete
// class, so Component has to be a class the target really derives from or is.
template <class Component>
std::vector<Expected> FontExpected() {
  // The rows below capture this lambda by value, because they are returned and outlive the call;
  // captured by reference it would dangle.
  const auto font = [](const gui::TComponent& c) -> const gui::FontSpec& {
    return static_cast<const Component&>(c).Font.Params();
  };
  using gui::FontPitch;
  using gui::FontQuality;
  // The order of the rows counts, since they are compared with the reader's table in order. A font
  // without a name reads back as "default", and the character sets carry their numbers written out
  // instead of taken from an enum.
  return {
      {"Font.Name", ValueType::String, [=](const auto& c) { return font(c).name.value_or("default"); }},
      {"Font.Height", ValueType::Integer, [=](const auto& c) { return Text(font(c).height); }},
      {"Font.CharSet",
       ValueType::Enum,
       [=](const auto& c) { return Text(font(c).charset); },
       {{"ANSI_CHARSET", 0},
        {"DEFAULT_CHARSET", 1},
        {"SYMBOL_CHARSET", 2},
        {"MAC_CHARSET", 77},
        {"SHIFTJIS_CHARSET", 128},
        {"HANGEUL_CHARSET", 129},
        {"JOHAB_CHARSET", 130},
        {"GB2312_CHARSET", 134},
        {"CHINESEBIG5_CHARSET", 136},
        {"GREEK_CHARSET", 161},
        {"TURKISH_CHARSET", 162},
        {"VIETNAMESE_CHARSET", 163},
        {"HEBREW_CHARSET", 177},
        {"ARABIC_CHARSET", 178},
        {"BALTIC_CHARSET", 186},
        {"RUSSIAN_CHARSET", 204},
        {"THAI_CHARSET", 222},
        {"EASTEUROPE_CHARSET", 238},
        {"OEM_CHARSET", 255}}},
      {"Font.Pitch",
       ValueType::Enum,
       [=](const auto& c) { return Text(static_cast<std::int32_t>(font(c).pitch)); },
       {Named("fpDefault", FontPitch::Default), Named("fpVariable", FontPitch::Variable),
        Named("fpFixed", FontPitch::Fixed)}},
      {"Font.Quality",
       ValueType::Enum,
       [=](const auto& c) { return Text(static_cast<std::int32_t>(font(c).quality)); },
       {Named("fqDefault", FontQuality::Default), Named("fqDraft", FontQuality::Draft),
        Named("fqProof", FontQuality::Proof), Named("fqNonAntialiased", FontQuality::NonAntialiased),
        Named("fqAntialiased", FontQuality::Antialiased), Named("fqCleartype", FontQuality::ClearType),
        Named("fqCleartypeNatural", FontQuality::ClearTypeNatural)}},
  };
}

// Builds the rows of a control class in the order its table must have: the common ones, then the
// class's own, then the font. For a button that puts TabOrder, TabStop and OnClick between
// OnMouseEnter and Font.Name.
std::vector<Expected> ControlExpected(std::vector<Expected> own) {
  std::vector<Expected> all = {
      {"Left", ValueType::Integer, [](const auto& c) { return Text(AsControl(c).Left.Get()); }},
      {"Top", ValueType::Integer, [](const auto& c) { return Text(AsControl(c).Top.Get()); }},
      {"Width", ValueType::Integer, [](const auto& c) { return Text(AsControl(c).Width.Get()); }},
      {"Height", ValueType::Integer, [](const auto& c) { return Text(AsControl(c).Height.Get()); }},
      {"Caption", ValueType::String, [](const auto& c) { return AsControl(c).Caption.Get(); }},
      {"ParentFont", ValueType::Boolean, [](const auto& c) { return Text(AsControl(c).ParentFont.Get()); }},
      {"ParentColor", ValueType::Boolean, nullptr},
      {"OnMouseEnter", ValueType::Event,
       [](const auto& c) { return HandlerName(AsControl(c).OnMouseEnter); }},
  };
  all.insert(all.end(), own.begin(), own.end());
  // The temporary vector lives until the loop ends and is not const, so its rows can be moved out
  // instead of copied.
  for (Expected& font : FontExpected<gui::TControl>()) {
    all.push_back(std::move(font));
  }
  return all;
}

// A class of component, the table the reader checks it against, what that
// table is expected to hold, and the component a property line lands on.
struct Owner {
  std::string_view class_name;
  std::span<const gui::PropertyDef> table;
  std::vector<Expected> expected;
  // A plain function pointer is enough, as the lambdas given for it capture nothing. It must lead
  // to the component on which WithProperty puts the line: the form itself, Button1 or Label1.
  const gui::TComponent& (*target)(const TForm1& form);
  // It is 2 for the window and 4 for a control. The rejection test computes the column of the
  // value from it, so the text written and the position expected stay in step.
  std::int32_t indent;  // of its property lines
};

// An unregistered class is reported here and gives an empty table instead of a null dereference.
// The empty table then fails the comparison with the expected rows as well.
std::span<const gui::PropertyDef> ControlTable(std::string_view class_name) {
  const gui::ClassDef* def = gui::FindControlClass(class_name);
  EXPECT_NE(def, nullptr) << class_name;
  return def != nullptr ? def->properties : std::span<const gui::PropertyDef>{};
}

std::vector<Owner> Owners() {
  using gui::FormBorderStyle;
  using gui::WindowPosition;
  // The window has rows of its own and does not go through ControlExpected: it lacks ParentFont,
  // ParentColor and OnMouseEnter, and adds the client size, the border, the position and
  // LCLVersion. Even the shared names are read through TForm, not TControl.
  std::vector<Expected> form = {
      {"Left", ValueType::Integer, [](const auto& c) { return Text(AsForm(c).Left.Get()); }},
      {"Top", ValueType::Integer, [](const auto& c) { return Text(AsForm(c).Top.Get()); }},
      {"Width", ValueType::Integer, [](const auto& c) { return Text(AsForm(c).Width.Get()); }},
      {"Height", ValueType::Integer, [](const auto& c) { return Text(AsForm(c).Height.Get()); }},
      {"ClientWidth", ValueType::Integer, [](const auto& c) { return Text(AsForm(c).ClientWidth()); }},
      {"ClientHeight", ValueType::Integer, [](const auto& c) { return Text(AsForm(c).ClientHeight()); }},
      {"Caption", ValueType::String, [](const auto& c) { return AsForm(c).Caption.Get(); }},
      {"BorderStyle",
       ValueType::Enum,
       [](const auto& c) { return Text(static_cast<std::int32_t>(AsForm(c).BorderStyle)); },
       {Named("bsNone", FormBorderStyle::None), Named("bsSingle", FormBorderStyle::Single),
        Named("bsSizeable", FormBorderStyle::Sizeable), Named("bsDialog", FormBorderStyle::Dialog),
        Named("bsToolWindow", FormBorderStyle::ToolWindow),
        Named("bsSizeToolWin", FormBorderStyle::SizeToolWin)}},
      {"Position",
       ValueType::Enum,
       [](const auto& c) { return Text(static_cast<std::int32_t>(AsForm(c).Position)); },
       {Named("poDesigned", WindowPosition::Designed), Named("poDefault", WindowPosition::Default),
        Named("poDefaultPosOnly", WindowPosition::DefaultPosOnly),
        Named("poDefaultSizeOnly", WindowPosition::DefaultSizeOnly),
        Named("poScreenCenter", WindowPosition::ScreenCenter),
        Named("poDesktopCenter", WindowPosition::DesktopCenter),
        Named("poMainFormCenter", WindowPosition::MainFormCenter),
        Named("poOwnerFormCenter", WindowPosition::OwnerFormCenter)}},
      {"LCLVersion", ValueType::String, nullptr},
  };
  for (Expected& font : FontExpected<gui::TForm>()) {
    form.push_back(std::move(font));
  }
  // Like AsControl and AsForm, these two cast without a check, and the rows copy them with [=]
  // because the rows outlive this function.
  const auto button = [](const auto& c) -> const gui::TButton& {
    return static_cast<const gui::TButton&>(c);
  };
  const auto label = [](const auto& c) -> const gui::TLabel& { return static_cast<const gui::TLabel&>(c); };
  // Each entry brings together the table under test, the rows written out by hand and the way to
  // the component. The window's table comes from FormProperties, the controls' tables from the
  // class registry.
  return {
      {"TForm1", gui::FormProperties(), form, [](const TForm1& f) -> const gui::TComponent& { return f; }, 2},
      {"TButton", ControlTable("TButton"),
       ControlExpected({
           {"TabOrder", ValueType::Integer, [=](const auto& c) { return Text(button(c).TabOrder); }},
           {"TabStop", ValueType::Boolean, [=](const auto& c) { return Text(button(c).TabStop); }},
           {"OnClick", ValueType::Event, [=](const auto& c) { return HandlerName(button(c).OnClick); }},
       }),
       [](const TForm1& f) -> const gui::TComponent& { return *f.Button1; }, 4},
      {"TLabel", ControlTable("TLabel"),
       ControlExpected({
           {"AutoSize", ValueType::Boolean, [=](const auto& c) { return Text(label(c).AutoSize); }},
       }),
       [](const TForm1& f) -> const gui::TComponent& { return *f.Label1; }, 4},
  };
}

// The names are compared exactly, case included. The pointer leads into the owner's vector and is
// good only as long as that owner lives; null means the table has a property nobody expected.
const Expected* FindExpected(const Owner& owner, std::string_view name) {
  for (const Expected& e : owner.expected) {
    if (e.name == name) {
      return &e;
    }
  }
  return nullptr;
}

// The smallest description the reader accepts, with one property line on the
// window (line 2) or on the first control of the owner's class (line 3).
std::string WithProperty(const Owner& owner, std::string_view name, std::string_view value) {
  // The value goes in exactly as given, so a string has to bring its own quotes and anything else
  // is read as a number or a name.
  const std::string line = std::string(static_cast<std::size_t>(owner.indent), ' ') + std::string(name) +
                           " = " + std::string(value) + "\n";
  std::string text = "object Form1: TForm1\n";
  if (owner.class_name == "TForm1") {
    text += line;
  }
  const bool labels_first = owner.class_name == "TLabel";
  const auto controls = [&](const char* class_name, const char* prefix) {
    // Three of each, because TForm1 has Button1 to Button3 and Label1 to Label3, and a missing one
    // is an error of its own.
    for (int i = 1; i <= 3; ++i) {
      text += "  object " + std::string(prefix) + std::to_string(i) + ": " + class_name + "\n";
      if (i == 1 && owner.class_name == class_name) {
        text += line;
      }
      text += "  end\n";
    }
  };
  if (labels_first) {
    controls("TLabel", "Label");
    controls("TButton", "Button");
  } else {
    controls("TButton", "Button");
    controls("TLabel", "Label");
  }
  return text + "end\n";
}

// An empty stored can also mean that reading failed or that the property keeps nothing, so it says
// something only next to an empty error and an Expected with a reader.
struct Outcome {
  std::string error;   // "" when read cleanly
  std::string stored;  // what the component holds afterwards
};

// Every value is read into a new form, so nothing set by an earlier value can pass for a result.
// After an error the function returns before target is called, which would dereference Button1 or
// Label1.
Outcome Read(const Owner& owner, const Expected& expected, std::string_view value) {
  TForm1 form;
  const auto error =
      gui::ReadDescription(WithProperty(owner, expected.name, value), form, TForm1::ClassInfo());
  if (error) {
    return {error->Format("TFORM1"), ""};
  }
  return {"", expected.stored ? expected.stored(owner.target(form)) : ""};
}

// Joins with ", " as the reader does in its messages, so the result can be compared with them:
// "fpDefault, fpVariable, fpFixed".
std::string JoinedNames(const std::vector<gui::EnumName>& names) {
  std::string joined;
  for (const auto& n : names) {
    joined += (joined.empty() ? "" : ", ") + std::string(n.name);
  }
  return joined;
}

std::string TypeName(ValueType type) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point here
  // when ValueType gains one. The "?" after the switch is for a value outside the enum.
  switch (type) {
    case ValueType::Integer:
      return "Integer";
    case ValueType::String:
      return "String";
    case ValueType::Boolean:
      return "Boolean";
    case ValueType::Enum:
      return "Enum";
    case ValueType::Event:
      return "Event";
  }
  return "?";
}

// Appended piece by piece: GCC 12 at -O3 takes `" " + std::string(name)`
// for an overlapping copy (-Wrestrict).
void AppendEnumName(std::string& entry, const gui::EnumName& n) {
  entry.push_back(' ');
  entry.append(n.name);
  entry.push_back('=');
  entry.append(std::to_string(n.value));
}

// Each table is flattened to one string per property, such as "Font.CharSet: Enum ANSI_CHARSET=0
// DEFAULT_CHARSET=1" and so on. One comparison of the lists then covers a missing, extra or moved
// property, a wrong type and a wrong enum value, and a failure prints both sides. This is also the
// test that notices a property gone from a table, since the two below walk only what the table
// holds.
TEST(PropertyTables, HoldExactlyTheExpectedPropertiesInOrder) {
  for (const Owner& owner : Owners()) {
    SCOPED_TRACE(owner.class_name);
    std::vector<std::string> table;
    std::vector<std::string> expected;
    for (const gui::PropertyDef& def : owner.table) {
      std::string entry = std::string(def.name) + ": " + TypeName(def.type);
      for (const gui::EnumName& n : def.names) {
        AppendEnumName(entry, n);
      }
      table.push_back(entry);
    }
    for (const Expected& e : owner.expected) {
      std::string entry = std::string(e.name) + ": " + TypeName(e.type);
      for (const gui::EnumName& n : e.names) {
        AppendEnumName(entry, n);
      }
      expected.push_back(entry);
    }
    EXPECT_EQ(table, expected);
  }
  // The registry itself must hold these two classes in this order, or a class added without
  // expectations would go untested.
  std::vector<std::string> classes;
  for (const gui::ClassDef& def : gui::ControlClasses()) {
    classes.emplace_back(def.name);
  }
  EXPECT_EQ(classes, (std::vector<std::string>{"TButton", "TLabel"}));
}

// Walks the reader's table, not the expectations, and builds a description for each value, so
// parsing, checking and storing are tested together. The handwritten row decides which values to
// try and what must come back.
TEST(PropertyTables, EveryPropertyAcceptsItsValuesAndStoresThem) {
  for (const Owner& owner : Owners()) {
    for (const gui::PropertyDef& def : owner.table) {
      SCOPED_TRACE(std::string(owner.class_name) + "." + std::string(def.name));
      const Expected* expected = FindExpected(owner, def.name);
      ASSERT_NE(expected, nullptr) << "not an expected property";
      struct Valid {
        std::string value;
        std::string stored;
      };
      std::vector<Valid> valid;
      switch (expected->type) {
        case ValueType::Integer:
          // Both have to come back unchanged, for sizes as well, so nothing on the way may clamp a
          // negative or a huge number.
          valid = {{"-7", "-7"}, {"2147483647", "2147483647"}};
          break;
        case ValueType::String:
          // The second value covers the doubled quote, which stands for one: 'It''s' stores It's.
          valid = {{"'Ты дурак?'", "Ты дурак?"}, {"'It''s'", "It's"}};
          break;
        case ValueType::Boolean:
          // The lower-case form is valid too and is stored as the same value.
          valid = {{"True", "True"}, {"False", "False"}, {"true", "True"}};
          break;
        case ValueType::Enum:
          // Every name the table knows, each storing its expected value.
          for (const gui::EnumName& n : def.names) {
            // Stays in place when the table has a name the expectations lack. No component reads
            // back as this text, so the comparison below then fails.
            std::string stored = "not an expected name";
            for (const gui::EnumName& e : expected->names) {
              if (e.name == n.name) {
                stored = std::to_string(e.value);
              }
            }
            valid.push_back({std::string(n.name), stored});
          }
          break;
        case ValueType::Event:
          // Every handler the form publishes must be accepted by every event property, and the
          // event must afterwards give back the name it was set with.
          for (const auto& h : TForm1::ClassInfo().handlers) {
            valid.push_back({std::string(h.name), std::string(h.name)});
          }
          break;
      }
      for (const Valid& v : valid) {
        const Outcome outcome = Read(owner, *expected, v.value);
        EXPECT_EQ(outcome.error, "") << v.value;
        // A property that keeps nothing is tested only for being read without an error.
        if (expected->stored) {
          EXPECT_EQ(outcome.stored, v.stored) << v.value;
        }
      }
    }
  }
}

// For Left of a TButton the error is expected at TFORM1:3:12, because the value follows an indent
// of 4, a name of 4 characters and " = " with its 3, and columns count from 1. For Left of the
// window it is 2:10.
TEST(PropertyTables, EveryPropertyRejectsEachWrongKindOfValueAtTheValue) {
  for (const Owner& owner : Owners()) {
    for (const gui::PropertyDef& def : owner.table) {
      const std::string name(def.name);
      SCOPED_TRACE(std::string(owner.class_name) + "." + name);
      const Expected* expected = FindExpected(owner, def.name);
      ASSERT_NE(expected, nullptr) << "not an expected property";
      // The value starts after the indent, the name and " = ".
      const std::string where = "TFORM1:" + std::string(owner.class_name == "TForm1" ? "2" : "3") + ":" +
                                std::to_string(owner.indent + static_cast<std::int32_t>(name.size()) + 4) +
                                ": ";
      // Worded as the reader words it. For an enum it lists the expected names in their order, so
      // the message is checked against the handwritten rows and not against the table it was made
      // from.
      std::string wanted;
      switch (expected->type) {
        case ValueType::Integer:
          wanted = "an integer";
          break;
        case ValueType::String:
          wanted = "a quoted string";
          break;
        case ValueType::Boolean:
          wanted = "True or False";
          break;
        case ValueType::Enum:
          wanted = "one of " + JoinedNames(expected->names);
          break;
        case ValueType::Event:
          wanted = "a handler name of TForm1";
          break;
      }
      // Captures by reference, which is fine because it is called only within this iteration,
      // after wanted has been filled in.
      const auto mismatch = [&](const std::string& found) {
        return where + "expected " + wanted + " for '" + name + "', found " + found;
      };
      // Each literal is skipped for the one type it would be valid for; an enum, a boolean and an
      // event get both.
      if (expected->type != ValueType::Integer) {
        EXPECT_EQ(Read(owner, *expected, "-5").error, mismatch("integer -5"));
      }
      // The unquoted name after this fits no type. For an event it is the right kind of value,
      // though, so the complaint is about an unknown handler and lists the known ones instead of
      // using the common wording.
      if (expected->type != ValueType::String) {
        EXPECT_EQ(Read(owner, *expected, "'5'").error, mismatch("string '5'"));
      }
      // A name, but none of the names it takes.
      EXPECT_EQ(Read(owner, *expected, "Nope").error,
                expected->type == ValueType::Event
                    ? where + "unknown handler 'Nope' for '" + name +
                          "'; expected one of Button1Click, Button2Click, Button2MouseEnter, Button3Click"
                    : mismatch("'Nope'"));
    }
  }
}

}  // namespace
}  // namespace survey_test
