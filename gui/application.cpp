// The application object and its start-up failure path.
#include "gui/application.h"

#include <cstdlib>

#include "gui/error.h"
#include "gui/platform.h"
#include "gui/reader/stored.h"
#include "gui/text.h"

namespace gui {

bool RequireDerivedFormResource = false;

TApplication* ApplicationRef::operator->() const { return &**this; }

TApplication& ApplicationRef::operator*() const {
  static TApplication application;
  return application;
}

TApplication::~TApplication() { Finalize(); }

// Forms and their native windows go before the back end that made them.
void TApplication::Finalize() {
  main_form_ = nullptr;
  forms_.clear();
  backend_.reset();
  terminated_ = false;
}

void TApplication::Initialize(std::unique_ptr<Backend> backend) {
  if (backend_ != nullptr || backend == nullptr) {
    return;
  }
  backend_ = std::move(backend);
  // A build without exceptions (the page's, which could catch none) has no
  // back end that throws.
#if defined(__cpp_exceptions)
  try {
    backend_->Initialize();
  } catch (const Error& error) {
    // A platform that failed to come up can show no dialog.
    backend_.reset();
    FailStartup(error.what());
  }
#else
  backend_->Initialize();
#endif
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form, const FormClass& form_class) {
  if (backend_ == nullptr) {
    FailStartup("The application was not initialised before creating " + std::string(form_class.name) + ".");
  }
  form->SetClass(form_class);
  const std::string resource = AsciiUpperCase(form_class.name);
  if (const auto text = backend_->FindResource(resource)) {
    if (const auto error = ReadStoredDescription(*text, *form, form_class)) {
      FailStartup(
          error->Format(form_class.description_file.empty() ? resource : form_class.description_file));
    }
  } else if (RequireDerivedFormResource) {
    // These words are the platform's own error, known as they are: the line
    // holds them alone.
    const std::string message = "Form resource " + std::string(form_class.name) +
                                " not found. For resourceless forms CreateNew constructor must be used. "
                                "See the global variable RequireDerivedFormResource.";
    Stop(message, message);
  }
  TForm& created = *form;
  forms_.push_back(std::move(form));
  if (main_form_ == nullptr) {
    main_form_ = &created;
  }
  created.CreateHandle(*backend_, *this);
}

void TApplication::Run() {
  if (main_form_ == nullptr || terminated_) {
    return;
  }
  main_form_->Show();
  backend_->Run();
}

void TApplication::Terminate() {
  terminated_ = true;
  if (backend_ != nullptr) {
    backend_->Quit();
  }
}

// Closing the main window ends the application.
void TApplication::FormClosed(TForm& form) {
  if (&form == main_form_) {
    Terminate();
  }
}

void TApplication::FailStartup(const std::string& message) { Stop(MessageLine(message), message); }

void TApplication::Stop(const std::string& line, const std::string& message) {
  PlatformWriteError(line);
  if (backend_ != nullptr) {
    backend_->ShowError("Error", message);
  }
  // Nothing half-built is torn down: the process ends here.
  std::_Exit(EXIT_FAILURE);
}

}  // namespace gui
