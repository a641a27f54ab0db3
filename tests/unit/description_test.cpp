// The real stored description: the component tree it builds, the handlers
// it binds, and what the native side receives.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bound_handler.h"
#include "fixture.h"
#include "gui/reader/parser.h"
#include "gui/resource.h"
#include "tools/file_text.h"

namespace survey_test {
namespace {

using gui::FontPitch;
using gui::FontQuality;

// Checks the survey form along the path its description takes: from the embedded text, through the
// component objects, to the controls the back end received. SetUp creates the form for the tests
// that use this fixture. The two plain TEST cases need no window, as one reads the class's handler
// table and the other parses the embedded text into a tree. The table of controls is compared with
// both the component and its native counterpart, so a value lost between them shows up.
class Description : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    CreateSurvey();
  }
};

// The file the class says its description is written in.
std::string SourceFile() {
  // SURVEY_SOURCE_DIR must expand to a string literal, because it is joined to "/src/" by literal
  // concatenation before the class's file name is appended.
  const std::string path = SURVEY_SOURCE_DIR "/src/" + std::string(TForm1::ClassInfo().description_file);
  std::string text;
  // A fatal ASSERT_ macro needs a function returning void, so a failed read is reported here with
  // its path and the caller still gets a string to compare.
  EXPECT_TRUE(tools::ReadFile(path.c_str(), text)) << path;
  return text;
}

TEST_F(Description, IsTheSourceFileEmbeddedUnderTheUpperCasedClassName) {
  const auto text = gui::FindIn(gui::EmbeddedResources(), "TFORM1");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, SourceFile());
  // The lookup is case-sensitive: the class name as written finds nothing, so it has to be
  // upper-cased first.
  EXPECT_FALSE(gui::FindIn(gui::EmbeddedResources(), "TForm1").has_value());
}

TEST_F(Description, WindowProperties) {
  EXPECT_EQ(Form1->Name, "Form1");
  EXPECT_EQ(Form1->ClassName(), "TForm1");
  EXPECT_EQ(Form1->Left, 520);
  EXPECT_EQ(Form1->Top, 491);
  EXPECT_EQ(Form1->Width, 426);
  EXPECT_EQ(Form1->Height, 191);
  // The client size equals the full size, 426 by 191, with BorderStyle None.
  EXPECT_EQ(Form1->ClientWidth(), 426);
  EXPECT_EQ(Form1->ClientHeight(), 191);
  EXPECT_EQ(Form1->BorderStyle, gui::FormBorderStyle::None);
  EXPECT_EQ(Form1->Caption.Get(), "Соц. опрос");
  EXPECT_EQ(Form1->Position, gui::WindowPosition::ScreenCenter);
  EXPECT_TRUE(Form1->Font.Params().IsSystemDefault());

  const gui::WindowSpec& native = Hl().Main().Params();
  EXPECT_EQ(native.caption, "Соц. опрос");
  EXPECT_EQ(native.border, gui::FormBorderStyle::None);
  // These are still the stored Left and Top, because centring waits until the window is shown.
  EXPECT_EQ(native.bounds, (gui::Bounds{520, 491, 426, 191}));
}

TEST_F(Description, ControlsInStoredOrderAsTheTableGivesThem) {
  // The two large labels share every font setting except the height, -64 for Label1 and -48 for
  // Label3.
  const auto narrow = [](std::int32_t height) {
    return gui::FontSpec{"Arial Narrow", height, gui::kRussianCharset, FontPitch::Variable,
                         FontQuality::Draft};
  };
  struct Row {
    const gui::TControl* reference;
    const char* name;
    const char* class_name;
    gui::Bounds bounds;
    const char* caption;
    std::optional<gui::FontSpec> font;      // none: the window's
    std::optional<std::int32_t> tab_order;  // none: not a tab stop
    const char* on_click;                   // "": unbound
    const char* on_mouse_enter;
  };
  const std::vector<Row> rows = {
      {Form1->Label1, "Label1", "TLabel", {86, 32, 254, 76}, "Ты дурак?", narrow(-64), {}, "", ""},
      {Form1->Button1, "Button1", "TButton", {86, 136, 75, 25}, "Да", {}, 0, "Button1Click", ""},
      {Form1->Button2,
       "Button2",
       "TButton",
       {265, 136, 75, 25},
       "Нет",
       {},
       1,
       "Button2Click",
       "Button2MouseEnter"},
      {Form1->Button3, "Button3", "TButton", {176, 1000, 75, 25}, "Выход", {}, 2, "Button3Click", ""},
      {Form1->Label2, "Label2", "TLabel", {272, 168, 145, 16}, "created by Tavrendo", {}, {}, "", ""},
      {Form1->Label3,
       "Label3",
       "TLabel",
       {8, 1000, 415, 58},
       "Мы и не сомневались!",
       narrow(-48),
       {},
       "",
       ""},
  };
  // Rows and controls are paired by index below, so their counts must agree before the loop
  // starts.
  ASSERT_EQ(Form1->Controls().size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    const gui::TControl& control = *Form1->Controls()[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(&control, row.reference) << "the reference must name the control";
    EXPECT_EQ(control.Name, row.name);
    EXPECT_EQ(control.ClassName(), row.class_name);
    EXPECT_EQ(control.BoundsRect(), row.bounds);
    EXPECT_EQ(control.Caption.Get(), row.caption);
    // A row with its own font, such as Label1, must have ParentFont off. One without, such as
    // Button1, must have it on and take the form's font as its effective font.
    EXPECT_EQ(control.ParentFont.Get(), !row.font.has_value());
    const gui::FontSpec& font = control.EffectiveFont();
    EXPECT_EQ(font, row.font.value_or(Form1->Font.Params()));
    EXPECT_EQ(control.TabStop, row.tab_order.has_value());
    // TabOrder is compared for tab stops alone; labels have no value in the table, so theirs goes
    // unchecked.
    if (row.tab_order) {
      EXPECT_EQ(control.TabOrder, *row.tab_order);
    }
    // HandlerName looks the bound function up in the class's handler table and gives "" when
    // nothing is bound, which is what an empty string in the row stands for.
    EXPECT_EQ(HandlerName(control.OnClick), row.on_click);
    EXPECT_EQ(HandlerName(control.OnMouseEnter), row.on_mouse_enter);
    for (const gui::TNotifyEvent* event : {&control.OnClick, &control.OnMouseEnter}) {
      if (*event) {
        EXPECT_EQ(event->target, Form1);
      }
    }
    // What the native side got.
    const auto& native = Native(row.name);
    EXPECT_EQ(native.GetBounds(), row.bounds);
    EXPECT_EQ(native.Text(), row.caption);
    EXPECT_EQ(native.Font(), font);
    // Having a tab order stands in for being a button, which holds for these six rows; a row for
    // another kind of control would need its own column.
    EXPECT_EQ(native.Kind(), row.tab_order ? gui::ControlKind::Button : gui::ControlKind::Label);
    EXPECT_EQ(native.TabStop(), row.tab_order.has_value());
  }
}

TEST_F(Description, TabChainInTabOrder) {
  std::vector<std::string> chain;
  for (const auto* control : Form1->TabOrderList()) {
    chain.push_back(control->Name);
  }
  EXPECT_EQ(chain, (std::vector<std::string>{"Button1", "Button2", "Button3"}));
}

TEST(FormClass, OffersItsHandlersInThisOrder) {
  std::vector<std::string> names;
  for (const auto& h : TForm1::ClassInfo().handlers) {
    names.emplace_back(h.name);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"Button1Click", "Button2Click", "Button2MouseEnter", "Button3Click"}));
}

// ParentColor and LCLVersion are stored but held by no component: the tree
// is where they are seen.
TEST(DescriptionTree, KeepsThePropertiesNoComponentHolds) {
  const auto tree = gui::ParseDescription(*gui::FindIn(gui::EmbeddedResources(), "TFORM1"));
  ASSERT_TRUE(tree.HasValue());
  // Returns the text of the first property with that name, or nullopt if there is none, which
  // keeps an absent property distinct from one stored with empty text.
  const auto value_of = [](const gui::ObjectNode& node, std::string_view name) -> std::optional<std::string> {
    for (const auto& property : node.properties) {
      if (property.name == name) {
        return property.value.text;
      }
    }
    return std::nullopt;
  };
  const gui::ObjectNode& root = tree.Value();
  EXPECT_EQ(value_of(root, "LCLVersion"), "1.0.10.0");
  EXPECT_EQ(value_of(root, "ParentColor"), std::nullopt);
  std::vector<std::string> parent_color_false;
  for (const auto& child : root.children) {
    // An empty optional never equals "False", so children that store no ParentColor are left out,
    // as are those with another value.
    if (value_of(child, "ParentColor") == "False") {
      parent_color_false.push_back(child.name);
    }
  }
  EXPECT_EQ(parent_color_false, (std::vector<std::string>{"Label1", "Label2", "Label3"}));
}

}  // namespace
}  // namespace survey_test
