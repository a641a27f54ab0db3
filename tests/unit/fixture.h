// A fresh application on the in-memory back end for each test, and the
// survey window created from its real stored description.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "gui/application.h"
#include "gui/backends/headless/headless_backend.h"
#include "gui/platform.h"
#include "simulated_user.h"
#include "unit1.h"

int SurveyMain();  // src/main.cpp's main, renamed for the tests

namespace survey_test {

class AppTest : public ::testing::Test {
 protected:
  // The platform comes up on the in-memory back end before main runs, so
  // main's own Initialize finds it ready.
  void SetUp() override {
    auto backend = std::make_unique<gui::headless::HeadlessBackend>();
    backend_ = backend.get();
    user_ = std::make_unique<gui::headless::SimulatedUser>(*backend_);
    Form1 = nullptr;
    gui::RequireDerivedFormResource = false;
    gui::Application->Initialize(std::move(backend));
  }

  void TearDown() override {
    gui::Application->Finalize();
    user_.reset();
    backend_ = nullptr;
    Form1 = nullptr;
  }

  // The start-up steps before the loop runs.
  void CreateSurvey() {
    gui::RequireDerivedFormResource = true;
    gui::Application->Initialize(gui::PlatformBackend());
    gui::Application->CreateForm(Form1);
  }

  gui::headless::HeadlessBackend& Hl() { return *backend_; }
  // The person in front of it.
  gui::headless::SimulatedUser& User() { return *user_; }
  [[nodiscard]] const gui::headless::HeadlessControl& Native(const char* name) const {
    return backend_->Find(name);
  }

  gui::headless::HeadlessBackend* backend_ = nullptr;
  std::unique_ptr<gui::headless::SimulatedUser> user_;
};

}  // namespace survey_test
