// The application object and its start-up failure path.
#include "gui/application.h"

#include <cstdio>
#include <cstdlib>

#include "gui/error.h"
#include "gui/reader/reader.h"
#include "gui/resource.h"
#include "gui/text.h"

namespace gui {

namespace {
std::unique_ptr<TApplication> g_default_application = std::make_unique<TApplication>(MakeBackend());
}  // namespace

TApplication* Application = g_default_application.get();
bool RequireDerivedFormResource = false;

TApplication::TApplication(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}

// Forms and their native windows go before the back end that made them.
TApplication::~TApplication() {
  main_form_ = nullptr;
  forms_.clear();
  backend_.reset();
}

void TApplication::Initialize() {
  if (initialized_) {
    return;
  }
  try {
    backend_->Initialize();
  } catch (const Error& error) {
    FailStartup(error.what());
  }
  initialized_ = true;
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form, const FormClass& form_class) {
  Initialize();
  form->SetClass(form_class);
  const std::string resource = AsciiUpperCase(form_class.name);
  if (const auto text = FindResource(resource)) {
    if (const auto error = ReadDescription(*text, *form, form_class)) {
      FailStartup(error->Format(resource));
    }
  } else if (RequireDerivedFormResource) {
    FailStartup("Form resource " + std::string(form_class.name) +
                " not found. For resourceless forms CreateNew constructor must be used. See the "
                "global variable RequireDerivedFormResource.");
  }
  TForm& created = *form;
  forms_.push_back(std::move(form));
  if (main_form_ == nullptr) {
    main_form_ = &created;
  }
  created.CreateHandle(*backend_);
}

void TApplication::Run() {
  if (main_form_ == nullptr || terminated_) {
    return;
  }
  running_ = true;
  main_form_->Show();
  backend_->Run();
  running_ = false;
}

void TApplication::Terminate() {
  terminated_ = true;
  backend_->Quit();
}

void TApplication::FailStartup(const std::string& message) {
  // Nothing is left to do if standard error is gone; the dialog still shows.
  static_cast<void>(std::fprintf(stderr, "%s\n", message.c_str()));
  static_cast<void>(std::fflush(stderr));
  if (initialized_) {
    backend_->ShowError("Error", message);
  }
  // Nothing half-built is torn down: the process ends here.
  static_cast<void>(std::fflush(stdout));
  std::_Exit(EXIT_FAILURE);
}

}  // namespace gui
