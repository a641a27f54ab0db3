// The application object: takes the back end from main, creates forms from
// their stored descriptions, runs the event loop until the main form closes.
#pragma once

#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "gui/backend.h"
#include "gui/form.h"

namespace gui {

class TApplication final : public FormOwner {
 public:
  ~TApplication() override;

  // Brings up the platform through the back end main hands in. Once the
  // platform is up, a later call keeps it and drops the one given.
  void Initialize(std::unique_ptr<Backend> backend);

  // Creates a form of class T from its stored description. `reference`
  // names the new window before its construction runs. The first form
  // created is the main form and gets its native window at once. A missing
  // or malformed description stops start-up with a message.
  template <class T>
  void CreateForm(T*& reference);

  // Shows the main form and processes events until Terminate.
  void Run();
  void Terminate();

  // Releases the forms, then the back end: the state before Initialize.
  void Finalize();

  [[nodiscard]] TForm* MainForm() const { return main_form_; }
  [[nodiscard]] bool Terminated() const { return terminated_; }

  // Reports a start-up failure on standard error, as one of the program's
  // messages, and, where a display exists, in a message dialog; then ends
  // the process with exit code 1.
  [[noreturn]] void FailStartup(const std::string& message);

 private:
  // FailStartup with the line standard error gets.
  [[noreturn]] void Stop(const std::string& line, const std::string& message);
  void FormClosed(TForm& form) override;
  // Reads the class's description into the form; the form is dropped
  // whole, with nothing created natively, if that fails.
  void AdoptForm(std::unique_ptr<TForm> form, const FormClass& form_class);

  std::unique_ptr<Backend> backend_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
};

// The one application object. It is made on first use, in main, so nothing
// of the program runs before main.
struct ApplicationRef {
  TApplication* operator->() const;
  TApplication& operator*() const;
};
inline constexpr ApplicationRef Application{};

// While true, creating a form class without a stored description is an
// error instead of yielding an empty window.
extern bool RequireDerivedFormResource;

template <class T>
void TApplication::CreateForm(T*& reference) {
  static_assert(std::is_base_of_v<TForm, T>);
  void* memory = ::operator new(sizeof(T));
  reference = static_cast<T*>(memory);
  T* form = nullptr;
  // Without exceptions (the page's build) a constructor cannot fail.
#if defined(__cpp_exceptions)
  try {
    form = new (memory) T();
  } catch (...) {
    reference = nullptr;
    ::operator delete(memory);
    throw;
  }
#else
  form = new (memory) T();
#endif
  AdoptForm(std::unique_ptr<TForm>(form), T::ClassInfo());
}

}  // namespace gui
