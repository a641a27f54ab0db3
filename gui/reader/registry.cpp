// Control classes and property tables.
#include "gui/reader/registry.h"

#include <algorithm>
#include <array>
#include <string>

#include "gui/button.h"
#include "gui/form.h"
#include "gui/label.h"
#include "gui/text.h"

namespace gui {

namespace {

// Ties the names in a description to the members they set. Each property row gives a name, a value
// type, the allowed names for an enum, and a function that casts the component and stores the
// checked value. Small groups of rows are joined at compile time into one table for each control
// class and one for the window, and kClasses pairs the control tables with factories. A caller
// looks up a class, creates the control and then looks up each property in that class's own table;
// applying a row from another table could cast to the wrong type.
constexpr std::array kBorderStyles{
    EnumName{"bsNone", static_cast<std::int32_t>(FormBorderStyle::None)},
    EnumName{"bsSingle", static_cast<std::int32_t>(FormBorderStyle::Single)},
    EnumName{"bsSizeable", static_cast<std::int32_t>(FormBorderStyle::Sizeable)},
    EnumName{"bsDialog", static_cast<std::int32_t>(FormBorderStyle::Dialog)},
    EnumName{"bsToolWindow", static_cast<std::int32_t>(FormBorderStyle::ToolWindow)},
    EnumName{"bsSizeToolWin", static_cast<std::int32_t>(FormBorderStyle::SizeToolWin)},
};

// The numbers are taken from the enumerators, so the setter's cast back yields the same
// enumerator. The contract cases also walk this table and kBorderStyles, so a new row in either
// adds placement cases there.
constexpr std::array kPositions{
    EnumName{"poDesigned", static_cast<std::int32_t>(WindowPosition::Designed)},
    EnumName{"poDefault", static_cast<std::int32_t>(WindowPosition::Default)},
    EnumName{"poDefaultPosOnly", static_cast<std::int32_t>(WindowPosition::DefaultPosOnly)},
    EnumName{"poDefaultSizeOnly", static_cast<std::int32_t>(WindowPosition::DefaultSizeOnly)},
    EnumName{"poScreenCenter", static_cast<std::int32_t>(WindowPosition::ScreenCenter)},
    EnumName{"poDesktopCenter", static_cast<std::int32_t>(WindowPosition::DesktopCenter)},
    EnumName{"poMainFormCenter", static_cast<std::int32_t>(WindowPosition::MainFormCenter)},
    EnumName{"poOwnerFormCenter", static_cast<std::int32_t>(WindowPosition::OwnerFormCenter)},
};

// The Windows GDI character set numbers.
constexpr std::array kCharsets{
    EnumName{"ANSI_CHARSET", 0},      EnumName{"DEFAULT_CHARSET", 1},    EnumName{"SYMBOL_CHARSET", 2},
    EnumName{"MAC_CHARSET", 77},      EnumName{"SHIFTJIS_CHARSET", 128}, EnumName{"HANGEUL_CHARSET", 129},
    EnumName{"JOHAB_CHARSET", 130},   EnumName{"GB2312_CHARSET", 134},   EnumName{"CHINESEBIG5_CHARSET", 136},
    EnumName{"GREEK_CHARSET", 161},   EnumName{"TURKISH_CHARSET", 162},  EnumName{"VIETNAMESE_CHARSET", 163},
    EnumName{"HEBREW_CHARSET", 177},  EnumName{"ARABIC_CHARSET", 178},   EnumName{"BALTIC_CHARSET", 186},
    EnumName{"RUSSIAN_CHARSET", 204}, EnumName{"THAI_CHARSET", 222},     EnumName{"EASTEUROPE_CHARSET", 238},
    EnumName{"OEM_CHARSET", 255},
};

constexpr std::array kPitches{
    EnumName{"fpDefault", static_cast<std::int32_t>(FontPitch::Default)},
    EnumName{"fpVariable", static_cast<std::int32_t>(FontPitch::Variable)},
    EnumName{"fpFixed", static_cast<std::int32_t>(FontPitch::Fixed)},
};

constexpr std::array kQualities{
    EnumName{"fqDefault", static_cast<std::int32_t>(FontQuality::Default)},
    EnumName{"fqDraft", static_cast<std::int32_t>(FontQuality::Draft)},
    EnumName{"fqProof", static_cast<std::int32_t>(FontQuality::Proof)},
    EnumName{"fqNonAntialiased", static_cast<std::int32_t>(FontQuality::NonAntialiased)},
    EnumName{"fqAntialiased", static_cast<std::int32_t>(FontQuality::Antialiased)},
    EnumName{"fqCleartype", static_cast<std::int32_t>(FontQuality::ClearType)},
    EnumName{"fqCleartypeNatural", static_cast<std::int32_t>(FontQuality::ClearTypeNatural)},
};

// An unchecked downcast: the component must really be a T, or the behaviour is undefined. What
// upholds this is that a row is listed only in tables of classes that derive from its T.
template <class T>
T& As(TComponent& component) {
  return static_cast<T&>(component);
}

// The font properties, for any class with a TFont named Font.
template <class T>
constexpr std::array<PropertyDef, 5> FontProperties() {
  // The lambdas capture nothing, which is what lets them convert to the plain function pointer in
  // PropertyDef. T is fixed when the table is built, so one body of code serves controls and the
  // window.
  return {{
      {"Font.Name",
       ValueType::String,
       {},
       [](TComponent& c, const AppliedValue& v) { As<T>(c).Font.SetName(v.text); }},
      {"Font.Height",
       ValueType::Integer,
       {},
       [](TComponent& c, const AppliedValue& v) { As<T>(c).Font.SetHeight(v.integer); }},
      {"Font.CharSet", ValueType::Enum, kCharsets,
       [](TComponent& c, const AppliedValue& v) { As<T>(c).Font.SetCharSet(v.integer); }},
      {"Font.Pitch", ValueType::Enum, kPitches,
       [](TComponent& c, const AppliedValue& v) {
         // The integer is the matched enumerator's value, not its index in kPitches.
         As<T>(c).Font.SetPitch(static_cast<FontPitch>(v.integer));
       }},
      {"Font.Quality", ValueType::Enum, kQualities,
       [](TComponent& c, const AppliedValue& v) {
         As<T>(c).Font.SetQuality(static_cast<FontQuality>(v.integer));
       }},
  }};
}

// Used with TControl for the controls and with TForm for the window. The members are assigned
// directly, whereas the window's client size goes through setters in kFormOwn.
template <class T>
constexpr std::array<PropertyDef, 4> GeometryProperties() {
  return {{
      {"Left",
       ValueType::Integer,
       {},
       [](TComponent& c, const AppliedValue& v) { As<T>(c).Left = v.integer; }},
      {"Top", ValueType::Integer, {}, [](TComponent& c, const AppliedValue& v) { As<T>(c).Top = v.integer; }},
      {"Width",
       ValueType::Integer,
       {},
       [](TComponent& c, const AppliedValue& v) { As<T>(c).Width = v.integer; }},
      {"Height",
       ValueType::Integer,
       {},
       [](TComponent& c, const AppliedValue& v) { As<T>(c).Height = v.integer; }},
  }};
}

// Concatenates the groups in argument order; the result's size is the sum of theirs. For the
// button table that is 4 + 4 + 3 + 5 = 16 rows.
template <class T, std::size_t... N>
constexpr auto Join(const std::array<T, N>&... parts) {
  std::array<T, (N + ...)> joined{};
  // The comma fold below works from left to right, and at grows by each group's size after its
  // copy. The button's groups therefore start at 0, 4, 8 and 11, and every slot is overwritten.
  std::size_t at = 0;
  ((std::copy(parts.begin(), parts.end(), joined.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
  return joined;
}

// Rows shared by buttons and labels. ParentColor has no function, so whoever applies rows must
// test the pointer before calling it. Caption makes a string of its own because the applied text
// is only a view.
constexpr std::array<PropertyDef, 4> kControlCommon{{
    {"Caption",
     ValueType::String,
     {},
     [](TComponent& c, const AppliedValue& v) { As<TControl>(c).Caption = std::string(v.text); }},
    {"ParentFont",
     ValueType::Boolean,
     {},
     [](TComponent& c, const AppliedValue& v) { As<TControl>(c).ParentFont = v.integer != 0; }},
    {"ParentColor", ValueType::Boolean, {}, nullptr},
    {"OnMouseEnter",
     ValueType::Event,
     {},
     [](TComponent& c, const AppliedValue& v) { As<TControl>(c).OnMouseEnter = v.event; }},
}};

// Members of every control, which the window reads on each of them (the
// focus chain, the click), but which only a button takes from a description.
constexpr std::array<PropertyDef, 3> kButtonOwn{{
    {"TabOrder",
     ValueType::Integer,
     {},
     [](TComponent& c, const AppliedValue& v) { As<TControl>(c).TabOrder = v.integer; }},
    {"TabStop",
     ValueType::Boolean,
     {},
     [](TComponent& c, const AppliedValue& v) { As<TControl>(c).TabStop = v.integer != 0; }},
    {"OnClick",
     ValueType::Event,
     {},
     [](TComponent& c, const AppliedValue& v) { As<TControl>(c).OnClick = v.event; }},
}};

// The only row here that casts to TLabel, so it must stay out of the button's table.
constexpr std::array<PropertyDef, 1> kLabelOwn{{
    {"AutoSize",
     ValueType::Boolean,
     {},
     [](TComponent& c, const AppliedValue& v) { As<TLabel>(c).AutoSize = v.integer != 0; }},
}};

// Geometry and font rows are built for TControl rather than TButton, so the label's table uses the
// same instantiations.
constexpr auto kButtonProperties =
    Join(GeometryProperties<TControl>(), kControlCommon, kButtonOwn, FontProperties<TControl>());
// Differs from the button's table only in its third group: 4 + 4 + 1 + 5 = 14 rows.
constexpr auto kLabelProperties =
    Join(GeometryProperties<TControl>(), kControlCommon, kLabelOwn, FontProperties<TControl>());

// The window has its own Caption row, since kControlCommon casts to TControl and is not joined
// into the window's table. LCLVersion is accepted and checked but sets nothing.
constexpr std::array<PropertyDef, 6> kFormOwn{{
    {"ClientWidth",
     ValueType::Integer,
     {},
     [](TComponent& c, const AppliedValue& v) { As<TForm>(c).SetClientWidth(v.integer); }},
    {"ClientHeight",
     ValueType::Integer,
     {},
     [](TComponent& c, const AppliedValue& v) { As<TForm>(c).SetClientHeight(v.integer); }},
    {"Caption",
     ValueType::String,
     {},
     [](TComponent& c, const AppliedValue& v) { As<TForm>(c).Caption = std::string(v.text); }},
    {"BorderStyle", ValueType::Enum, kBorderStyles,
     [](TComponent& c, const AppliedValue& v) {
       As<TForm>(c).BorderStyle = static_cast<FormBorderStyle>(v.integer);
     }},
    {"Position", ValueType::Enum, kPositions,
     [](TComponent& c, const AppliedValue& v) {
       As<TForm>(c).Position = static_cast<WindowPosition>(v.integer);
     }},
    {"LCLVersion", ValueType::String, {}, nullptr},
}};

// 4 + 6 + 5 = 15 rows. Names must stay distinct across the joined groups, because FindProperty
// returns the first match and a later duplicate would be unreachable.
constexpr auto kFormProperties = Join(GeometryProperties<TForm>(), kFormOwn, FontProperties<TForm>());

// The lambdas spell out their return type: without it they would return a pointer to the concrete
// class and not convert to ClassDef's create. To let descriptions use another control, add its
// table above and a row here.
const std::array kClasses{
    ClassDef{TButton::kClassName, kButtonProperties,
             []() -> std::unique_ptr<TControl> { return std::make_unique<TButton>(); }},
    ClassDef{TLabel::kClassName, kLabelProperties,
             []() -> std::unique_ptr<TControl> { return std::make_unique<TLabel>(); }},
};

}  // namespace

// The span refers to a static array, so callers may keep it, and pointers into it, until the
// program ends.
std::span<const ClassDef> ControlClasses() { return kClasses; }

std::span<const PropertyDef> FormProperties() { return kFormProperties; }

// Ignores ASCII case, so "tbutton" finds TButton. An unknown class gives nullptr, which the caller
// must test.
const ClassDef* FindControlClass(std::string_view name) {
  const auto* it = std::find_if(kClasses.begin(), kClasses.end(),
                                [&](const ClassDef& c) { return EqualsIgnoreCase(c.name, name); });
  // The array's iterator serves directly as the pointer returned. A container with class-type
  // iterators would need &*it, as in FindProperty.
  return it != kClasses.end() ? it : nullptr;
}

// A dotted name is compared whole: "font.height" matches the row "Font.Height", with no step that
// looks up Font by itself.
const PropertyDef* FindProperty(std::span<const PropertyDef> properties, std::string_view name) {
  const auto it = std::find_if(properties.begin(), properties.end(),
                               [&](const PropertyDef& p) { return EqualsIgnoreCase(p.name, name); });
  // Points into the table the span covers, so the result lives as long as that table.
  return it != properties.end() ? &*it : nullptr;
}

}  // namespace gui
