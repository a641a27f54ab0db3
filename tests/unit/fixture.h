// A fresh application on the in-memory back end for each test, and the
// survey window created from its real stored description.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gui/application.h"
#include "gui/backends/headless/headless_backend.h"
#include "unit1.h"

int SurveyMain();  // src/main.cpp's main, renamed for the tests

namespace survey_test {

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<gui::headless::Backend>();
    backend_ = backend.get();
    app_ = std::make_unique<gui::TApplication>(std::move(backend));
    previous_ = gui::Application;
    gui::Application = app_.get();
    Form1 = nullptr;
    gui::RequireDerivedFormResource = false;
  }

  void TearDown() override {
    gui::Application = previous_;
    app_.reset();
    Form1 = nullptr;
  }

  // The start-up steps before the loop runs.
  void CreateSurvey() {
    gui::RequireDerivedFormResource = true;
    gui::Application->Initialize();
    gui::Application->CreateForm(Form1);
  }

  gui::headless::Backend& Hl() { return *backend_; }
  [[nodiscard]] const gui::headless::Control& Native(const char* name) const { return backend_->Find(name); }

  gui::headless::Backend* backend_ = nullptr;
  std::unique_ptr<gui::TApplication> app_;
  gui::TApplication* previous_ = nullptr;
};

}  // namespace survey_test
