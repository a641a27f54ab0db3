// A back end wrapped so that every SetBounds the layer sends a control is
// counted on its way to the real one: the seam itself shows whether the
// layer sent a native call.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "gui/backend.h"

namespace contract {

class CountingBackend final : public gui::Backend {
 public:
  explicit CountingBackend(std::unique_ptr<gui::Backend> inner) : inner_(std::move(inner)) {}

  void Initialize() override { inner_->Initialize(); }
  std::unique_ptr<gui::WindowDriver> CreateWindow(const gui::WindowSpec& params,
                                                  gui::WindowSink& sink) override;
  void Run() override { inner_->Run(); }
  void Quit() override { inner_->Quit(); }
  void ShowError(std::string_view title, std::string_view message) override {
    inner_->ShowError(title, message);
  }
  [[nodiscard]] std::optional<std::string_view> FindResource(std::string_view name) const override {
    return inner_->FindResource(name);
  }
  [[nodiscard]] double TextScale() const override { return inner_->TextScale(); }

  [[nodiscard]] gui::Backend& Inner() const { return *inner_; }
  // SetBounds calls a control of that name received so far.
  [[nodiscard]] int ControlMoves(const std::string& name) const;
  // The screen the last window created reports.
  [[nodiscard]] gui::ScreenGeometry Screen() const;

  void CountMove(const std::string& name) { ++moves_[name]; }
  void Forget(const gui::WindowDriver* window);

 private:
  std::unique_ptr<gui::Backend> inner_;
  std::map<std::string, int> moves_;
  gui::WindowDriver* last_window_ = nullptr;
};

}  // namespace contract
