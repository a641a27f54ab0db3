// What a form class publishes to the description reader: its name, its
// handlers by name and its control references by name. One table per class,
// filled once, so binding is a lookup with one error path.
#pragma once

#include <span>
#include <string_view>
#include <type_traits>

#include "gui/object.h"

namespace gui {

class TComponent;

struct HandlerInfo {
  std::string_view name;
  void (*invoke)(TForm& form, TObject* sender);
};

struct FieldInfo {
  std::string_view name;
  std::string_view class_name;
  void (*assign)(TForm& form, TComponent* component);
};

struct FormClass {
  std::string_view name;
  std::span<const HandlerInfo> handlers;
  std::span<const FieldInfo> fields;
  // The file its stored description is written in, which a message about
  // the description names ("main.lfm:12:5: ..."); none: the resource.
  std::string_view description_file = {};
};

namespace detail {
template <class>
struct MemberOf;
template <class C, class M>
struct MemberOf<M C::*> {
  using Class = C;
  using Type = M;
};

template <auto Method>
void InvokeHandler(TForm& form, TObject* sender) {
  using Class = typename MemberOf<decltype(Method)>::Class;
  (static_cast<Class&>(form).*Method)(sender);
}

template <auto Member>
void AssignField(TForm& form, TComponent* component) {
  using Traits = MemberOf<decltype(Member)>;
  static_cast<typename Traits::Class&>(form).*Member = static_cast<typename Traits::Type>(component);
}
}  // namespace detail

// Handler<&TMainForm::OkButtonClick>("OkButtonClick")
template <auto Method>
constexpr HandlerInfo Handler(std::string_view name) {
  return {name, &detail::InvokeHandler<Method>};
}

// Field<&TMainForm::OkButton>("OkButton")
template <auto Member>
constexpr FieldInfo Field(std::string_view name) {
  using Type = std::remove_pointer_t<typename detail::MemberOf<decltype(Member)>::Type>;
  return {name, Type::kClassName, &detail::AssignField<Member>};
}

}  // namespace gui
