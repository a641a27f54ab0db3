// The real stored description: the tree it builds, every property, the
// handlers it binds, and what the native side receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "gui/reader/parser.h"
#include "gui/resource.h"

namespace survey_test {
namespace {

using gui::FontPitch;
using gui::FontQuality;

class Description : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    CreateSurvey();
  }
};

TEST_F(Description, IsEmbeddedUnderTheUpperCasedClassName) {
  const auto text = gui::FindIn(gui::EmbeddedResources(), "TFORM1");
  ASSERT_TRUE(text.has_value());
  EXPECT_TRUE(gui::ParseDescription(*text).HasValue());
  EXPECT_FALSE(gui::FindIn(gui::EmbeddedResources(), "TForm1").has_value());
}

TEST_F(Description, WindowProperties) {
  EXPECT_EQ(Form1->Name, "Form1");
  EXPECT_EQ(Form1->ClassName(), "TForm1");
  EXPECT_EQ(Form1->Left, 520);
  EXPECT_EQ(Form1->Top, 491);
  EXPECT_EQ(Form1->Width, 426);
  EXPECT_EQ(Form1->Height, 191);
  EXPECT_EQ(Form1->ClientWidth(), 426);
  EXPECT_EQ(Form1->ClientHeight(), 191);
  EXPECT_EQ(Form1->BorderStyle, gui::FormBorderStyle::None);
  EXPECT_EQ(Form1->Caption.Get(), "Соц. опрос");
  EXPECT_EQ(Form1->Position, gui::WindowPosition::ScreenCenter);
  EXPECT_TRUE(Form1->Font.Params().IsSystemDefault());

  const gui::WindowSpec& native = Hl().Main().Params();
  EXPECT_EQ(native.caption, "Соц. опрос");
  EXPECT_EQ(native.border, gui::FormBorderStyle::None);
  EXPECT_EQ(native.bounds, (gui::Bounds{520, 491, 426, 191}));
}

TEST_F(Description, ControlsInStoredOrderWithEveryProperty) {
  struct Expected {
    const gui::TControl* reference;
    const char* name;
    const char* class_name;
    gui::Bounds bounds;
    const char* caption;
    std::int32_t tab_order;
    std::int32_t font_height;  // 0: the window's font
  };
  const std::vector<Expected> expected = {
      {Form1->Label1, "Label1", "TLabel", {86, 32, 254, 76}, "Ты дурак?", -1, -64},
      {Form1->Button1, "Button1", "TButton", {86, 136, 75, 25}, "Да", 0, 0},
      {Form1->Button2, "Button2", "TButton", {265, 136, 75, 25}, "Нет", 1, 0},
      {Form1->Button3, "Button3", "TButton", {176, 1000, 75, 25}, "Выход", 2, 0},
      {Form1->Label2, "Label2", "TLabel", {272, 168, 145, 16}, "created by Tavrendo", -1, 0},
      {Form1->Label3, "Label3", "TLabel", {8, 1000, 415, 58}, "Мы и не сомневались!", -1, -48},
  };
  ASSERT_EQ(Form1->Controls().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Expected& e = expected[i];
    const gui::TControl& control = *Form1->Controls()[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(&control, e.reference) << "the reference must name the control";
    EXPECT_EQ(control.Name, e.name);
    EXPECT_EQ(control.ClassName(), e.class_name);
    EXPECT_EQ(control.BoundsRect(), e.bounds);
    EXPECT_EQ(control.Caption.Get(), e.caption);
    if (e.tab_order >= 0) {
      EXPECT_EQ(control.TabOrder, e.tab_order);
      EXPECT_TRUE(control.TabStop);
    } else {
      EXPECT_FALSE(control.TabStop);
    }
    const gui::FontSpec& font = control.EffectiveFont();
    if (e.font_height == 0) {
      EXPECT_TRUE(control.ParentFont);
      EXPECT_TRUE(font.IsSystemDefault());
    } else {
      EXPECT_FALSE(control.ParentFont);
      EXPECT_EQ(font, (gui::FontSpec{"Arial Narrow", e.font_height, gui::kRussianCharset, FontPitch::Variable,
                                     FontQuality::Draft}));
    }
    // What the native side got.
    const auto& native = Native(e.name);
    EXPECT_EQ(native.GetBounds(), e.bounds);
    EXPECT_EQ(native.Text(), e.caption);
    EXPECT_EQ(native.Font(), font);
    EXPECT_EQ(native.Kind(), e.tab_order >= 0 ? gui::ControlKind::Button : gui::ControlKind::Label);
  }
}

TEST_F(Description, EventsAreBoundToHandlersByName) {
  struct Binding {
    gui::TControl* control;
    const gui::TNotifyEvent gui::TControl::*event;
    const char* handler;  // nullptr: unbound
  };
  const auto handler_named = [](const char* name) {
    for (const auto& h : TForm1::ClassInfo().handlers) {
      if (h.name == name) {
        return h.invoke;
      }
    }
    return static_cast<void (*)(gui::TForm&, gui::TObject*)>(nullptr);
  };
  const std::vector<Binding> bindings = {
      {Form1->Button1, &gui::TControl::OnClick, "Button1Click"},
      {Form1->Button1, &gui::TControl::OnMouseEnter, nullptr},
      {Form1->Button2, &gui::TControl::OnClick, "Button2Click"},
      {Form1->Button2, &gui::TControl::OnMouseEnter, "Button2MouseEnter"},
      {Form1->Button3, &gui::TControl::OnClick, "Button3Click"},
      {Form1->Button3, &gui::TControl::OnMouseEnter, nullptr},
      {Form1->Label1, &gui::TControl::OnClick, nullptr},
  };
  for (const Binding& b : bindings) {
    const gui::TNotifyEvent& event = b.control->*b.event;
    SCOPED_TRACE(b.control->Name + " -> " + (b.handler != nullptr ? b.handler : "none"));
    if (b.handler == nullptr) {
      EXPECT_FALSE(event);
    } else {
      EXPECT_EQ(event.invoke, handler_named(b.handler));
      EXPECT_EQ(event.target, Form1);
    }
  }
  // The class offers its handlers in this order.
  std::vector<std::string> names;
  for (const auto& h : TForm1::ClassInfo().handlers) {
    names.emplace_back(h.name);
  }
  EXPECT_EQ(names,
            (std::vector<std::string>{"Button1Click", "Button2Click", "Button2MouseEnter", "Button3Click"}));
}

TEST_F(Description, TabChainInTabOrderAndTabStopsHandedToTheNativeSide) {
  std::vector<std::string> chain;
  for (const auto* control : Form1->TabOrderList()) {
    chain.push_back(control->Name);
    EXPECT_TRUE(Native(control->Name.c_str()).TabStop()) << control->Name;
  }
  EXPECT_EQ(chain, (std::vector<std::string>{"Button1", "Button2", "Button3"}));
  for (const char* label : {"Label1", "Label2", "Label3"}) {
    EXPECT_FALSE(Native(label).TabStop()) << label;
  }
}

}  // namespace
}  // namespace survey_test
