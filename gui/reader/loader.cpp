// Applies a parsed description to a form through the class and property
// tables, checking every name and value against them.
#include "gui/reader/loader.h"

#include <map>
#include <string>
#include <vector>

#include "gui/control.h"
#include "gui/reader/found.h"
#include "gui/reader/parser.h"
#include "gui/reader/registry.h"
#include "gui/text.h"

namespace gui {

namespace {

using MaybeError = std::optional<ReadError>;

// `name` turns an item into its text. The separator goes in only once something has been joined,
// so Left and Top give "Left, Top" and an empty range gives an empty string.
template <class Range, class Name>
std::string JoinNames(const Range& items, Name name) {
  std::string joined;
  for (const auto& item : items) {
    if (!joined.empty()) {
      joined += ", ";
    }
    joined += name(item);
  }
  return joined;
}

// Works in one pass over a parsed tree and stops at the first error. Nothing is rolled back:
// properties already applied and controls already added stay on the form. `names_` links the
// steps: AddControl fills it and finds duplicates in it, and BindFields looks the class's
// references up in it.
class Loader {
 public:
  Loader(TForm& form, const FormClass& form_class) : form_(form), class_(form_class) {}

  // The order matters. The class is checked before the form is touched, the form's properties come
  // before the size check that reads BorderStyle, and fields are bound last, once every control
  // exists.
  MaybeError Apply(const ObjectNode& root) {
    if (!EqualsIgnoreCase(root.class_name, class_.name)) {
      return ReadError{root.class_position, "expected an object of class " + std::string(class_.name) +
                                                ", found '" + root.class_name + "'"};
    }
    form_.Name = root.name;
    // The window's own name is taken too, so a control can't reuse it. Its null control marks it
    // as no control, which BindFields relies on.
    names_.emplace(AsciiUpperCase(root.name), Named{&root, nullptr});
    if (auto error = ApplyProperties(root, FormProperties(), form_)) {
      return error;
    }
    if (auto error = CheckClientSize(root)) {
      return error;
    }
    for (const ObjectNode& child : root.children) {
      if (auto error = AddControl(child)) {
        return error;
      }
    }
    return BindFields(root);
  }

 private:
  MaybeError AddControl(const ObjectNode& node) {
    const ClassDef* def = FindControlClass(node.class_name);
    if (def == nullptr) {
      return ReadError{node.class_position, "unknown class '" + node.class_name + "'; expected " +
                                                JoinNames(ControlClasses(), [](const ClassDef& c) {
                                                  return std::string(c.name);
                                                })};
    }
    // Keys are upper-cased, so Button1 and BUTTON1 clash. On a clash emplace keeps the first
    // entry, and its line goes into the message.
    const auto [named, added] = names_.emplace(AsciiUpperCase(node.name), Named{&node, nullptr});
    if (!added) {
      return ReadError{node.position, "duplicate name '" + node.name + "' (first on line " +
                                          std::to_string(named->second.node->position.line) +
                                          "); expected a name of its own"};
    }
    // Controls are one level deep: a child object is refused, and the error points at the first
    // one.
    if (!node.children.empty()) {
      return ReadError{node.children.front().position,
                       std::string(def->name) + " '" + node.name + "' cannot hold controls; expected 'end'"};
    }
    auto control = def->create();
    control->Name = node.name;
    // Properties are applied while the control is still held here, so one with a bad property
    // never reaches the form.
    if (auto error = ApplyProperties(node, def->properties, *control)) {
      return error;
    }
    // The pointer has to be taken before the move below, which hands the control over to the form.
    named->second.control = control.get();
    form_.AddControl(std::move(control));
    return std::nullopt;
  }

  // Each property is looked up, checked and applied in turn, in the order of the description. If
  // the third one fails, the first two have already been applied to `target`.
  MaybeError ApplyProperties(const ObjectNode& node, std::span<const PropertyDef> properties,
                             TComponent& target) {
    for (auto at = node.properties.begin(); at != node.properties.end(); ++at) {
      const PropertyNode& property = *at;
      const PropertyDef* def = FindProperty(properties, property.name);
      if (def == nullptr) {
        return ReadError{property.position,
                         "unknown property '" + property.name + "' of " + node.class_name + " '" + node.name +
                             "'; expected one of " +
                             JoinNames(properties, [](const PropertyDef& p) { return std::string(p.name); })};
      }
      // Its name against the properties before it.
      for (auto earlier = node.properties.begin(); earlier != at; ++earlier) {
        // Compared without regard to case, so Left and LEFT count as the same property.
        if (EqualsIgnoreCase(earlier->name, property.name)) {
          return ReadError{property.position, "property '" + property.name + "' set twice (first on line " +
                                                  std::to_string(earlier->position.line) +
                                                  "); expected it once"};
        }
      }
      // A fresh value for each property, so nothing carries over from the one before.
      AppliedValue value;
      if (auto error = Check(*def, property, value)) {
        return error;
      }
      // A property without an apply function is still checked for name and type, but its value
      // goes nowhere.
      if (def->apply != nullptr) {
        def->apply(target, value);
      }
    }
    return std::nullopt;
  }

  // Fills the one member of `out` that fits the type: `integer` for integers, booleans and enums,
  // `text` for strings, `event` for handlers. On an error `out` stays as it was.
  MaybeError Check(const PropertyDef& def, const PropertyNode& property, AppliedValue& out) const {
    const ValueNode& value = property.value;
    // Points at the value, not at the property's name, as in: expected an integer for 'Left',
    // found string 'x'.
    const auto mismatch = [&](const std::string& expected) {
      return ReadError{value.position,
                       "expected " + expected + " for '" + property.name + "', found " + Found(value)};
    };
    const bool identifier = value.kind == ValueNode::Kind::Identifier;
    switch (def.type) {
      case ValueType::Integer:
        if (value.kind != ValueNode::Kind::Integer) {
          return mismatch("an integer");
        }
        out.integer = value.integer;
        return std::nullopt;
      case ValueType::String:
        if (value.kind != ValueNode::Kind::String) {
          return mismatch("a quoted string");
        }
        out.text = value.text;
        return std::nullopt;
      case ValueType::Boolean:
        // The words must be bare identifiers: a quoted 'True' or the number 1 is refused.
        if (identifier && (EqualsIgnoreCase(value.text, "True") || EqualsIgnoreCase(value.text, "False"))) {
          out.integer = EqualsIgnoreCase(value.text, "True") ? 1 : 0;
          return std::nullopt;
        }
        return mismatch("True or False");
      case ValueType::Enum:
        if (identifier) {
          // Only names from the table match; a number is refused even when it equals an enum's
          // value.
          for (const EnumName& name : def.names) {
            if (EqualsIgnoreCase(name.name, value.text)) {
              out.integer = name.value;
              return std::nullopt;
            }
          }
        }
        return mismatch("one of " +
                        JoinNames(def.names, [](const EnumName& e) { return std::string(e.name); }));
      case ValueType::Event:
        if (identifier) {
          for (const HandlerInfo& handler : class_.handlers) {
            if (EqualsIgnoreCase(handler.name, value.text)) {
              // The target is the form being loaded, whichever component the event property
              // belongs to.
              out.event = TNotifyEvent{&form_, handler.invoke};
              return std::nullopt;
            }
          }
        }
        // A name that matches no handler gets the list of known ones; a number or a string falls
        // through to the type mismatch.
        if (identifier) {
          return ReadError{
              value.position,
              "unknown handler '" + value.text + "' for '" + property.name + "'; expected one of " +
                  JoinNames(class_.handlers, [](const HandlerInfo& h) { return std::string(h.name); })};
        }
        return mismatch("a handler name of " + std::string(class_.name));
    }
    return mismatch("a value");
  }

  // Width and ClientWidth set one size, the client area's (Height and
  // ClientHeight likewise). Without a border they are the same size and
  // must agree; with one, Width takes in the frame the system draws, and the
  // client size is ClientWidth wherever it stands.
  MaybeError CheckClientSize(const ObjectNode& root) {
    struct Pair {
      std::string_view whole;
      std::string_view client;
      std::string_view size;
      void (TForm::*set)(std::int32_t);
    };
    static constexpr Pair kPairs[] = {{"Width", "ClientWidth", "width", &TForm::SetClientWidth},
                                      {"Height", "ClientHeight", "height", &TForm::SetClientHeight}};
    const auto find = [&](std::string_view name) -> const PropertyNode* {
      for (const PropertyNode& property : root.properties) {
        // The first match is the only one, since ApplyProperties has already refused repeats.
        if (EqualsIgnoreCase(property.name, name)) {
          return &property;
        }
      }
      return nullptr;
    };
    for (const Pair& pair : kPairs) {
      const PropertyNode* whole = find(pair.whole);
      const PropertyNode* client = find(pair.client);
      if (whole == nullptr || client == nullptr) {
        continue;
      }
      // Set again after all properties have been applied, so a Width written below ClientWidth
      // does not have the last word.
      if (form_.BorderStyle != FormBorderStyle::None) {
        (form_.*pair.set)(client->value.integer);
      } else if (whole->value.integer != client->value.integer) {
        const bool client_later = client->position.line != whole->position.line
                                      ? client->position.line > whole->position.line
                                      : client->position.column > whole->position.column;
        const PropertyNode& later = client_later ? *client : *whole;
        const PropertyNode& earlier = client_later ? *whole : *client;
        return ReadError{later.value.position,
                         later.name + " = " + std::to_string(later.value.integer) + " differs from " +
                             earlier.name + " = " + std::to_string(earlier.value.integer) + " (line " +
                             std::to_string(earlier.position.line) + "); expected the same " +
                             std::string(pair.size) + " for a window without a border"};
      }
    }
    return std::nullopt;
  }

  // Every control reference of the class must name a control of its class.
  MaybeError BindFields(const ObjectNode& root) {
    // Driven by the class's fields, so a control that no field names is accepted.
    for (const FieldInfo& field : class_.fields) {
      const auto named = names_.find(AsciiUpperCase(field.name));
      // A null control here is the window's own name, which can't serve as a control reference.
      // The error takes the root's position, as there is no object to point at.
      if (named == names_.end() || named->second.control == nullptr) {
        return ReadError{root.position, "no control named '" + std::string(field.name) + "' in '" +
                                            root.name + "'; expected an object " + std::string(field.name) +
                                            ": " + std::string(field.class_name)};
      }
      const auto [node, control] = named->second;
      // Compares the class the created control reports, exactly, before `assign` is given a plain
      // TControl pointer.
      if (control->ClassName() != field.class_name) {
        return ReadError{node->class_position, "expected class " + std::string(field.class_name) + " for '" +
                                                   std::string(field.name) + "', found '" + node->class_name +
                                                   "'"};
      }
      field.assign(form_, control);
    }
    return std::nullopt;
  }

  // A component of the description, and the control made from it (none
  // for the window itself).
  struct Named {
    // Neither pointer owns anything: the node belongs to the parsed tree, which must outlive the
    // loader, and the control to the form.
    const ObjectNode* node;
    TControl* control;
  };

  TForm& form_;
  const FormClass& class_;
  // Every name given so far, upper-cased: one lookup per control keeps large
  // descriptions linear, and the references are bound from it.
  std::map<std::string, Named, std::less<>> names_;
};

}  // namespace

std::optional<ReadError> ApplyDescription(const ObjectNode& root, TForm& form, const FormClass& form_class) {
  return Loader(form, form_class).Apply(root);
}

// A parse error returns before the form is touched. The tree stays alive in this function while
// the loader points into it.
std::optional<ReadError> ReadDescription(std::string_view text, TForm& form, const FormClass& form_class) {
  auto tree = ParseDescription(text);
  if (!tree) {
    return tree.Error();
  }
  return ApplyDescription(tree.Value(), form, form_class);
}

}  // namespace gui
