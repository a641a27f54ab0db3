// The classes a description may create and the properties each accepts, in
// one place: an unknown class or property is a lookup miss.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "gui/object.h"

namespace gui {

class TControl;

enum class ValueType : std::uint8_t { Integer, String, Boolean, Enum, Event };

struct EnumName {
  std::string_view name;
  std::int32_t value;
};

// A value checked against its property's type, ready to apply.
struct AppliedValue {
  std::int32_t integer = 0;  // Integer, Boolean (0/1), Enum
  std::string_view text;     // String
  TNotifyEvent event;        // Event
};

struct PropertyDef {
  std::string_view name;
  ValueType type;
  std::span<const EnumName> names;  // for Enum
  // nullptr: found in descriptions but read by nothing here; the value is
  // checked like any other, then dropped.
  void (*apply)(TComponent& target, const AppliedValue& value);
};

struct ClassDef {
  std::string_view name;
  std::span<const PropertyDef> properties;
  std::unique_ptr<TControl> (*create)();
};

// Control classes, and the properties of the window itself.
std::span<const ClassDef> ControlClasses();
std::span<const PropertyDef> FormProperties();

const ClassDef* FindControlClass(std::string_view name);
const PropertyDef* FindProperty(std::span<const PropertyDef> properties, std::string_view name);

}  // namespace gui
