// The contract's view of the in-memory back end: what it keeps is what a
// person would see.
#pragma once

#include "gui/backends/headless/headless_backend.h"
#include "native_view.h"
#include "simulated_user.h"

namespace contract {

class HeadlessView final : public NativeView {
 public:
  explicit HeadlessView(gui::headless::HeadlessBackend& backend) : backend_(backend), user_(backend) {}

  [[nodiscard]] bool Attach(std::string_view caption) override;
  void Settle() override {}
  [[nodiscard]] std::optional<gui::Bounds> WindowPlace() override;
  [[nodiscard]] std::optional<gui::Bounds> OuterRect() override { return std::nullopt; }
  [[nodiscard]] std::optional<gui::Bounds> ControlRect(std::string_view name) override;
  [[nodiscard]] std::optional<gui::Bounds> FirstShownPlace() override;
  // What the layer last told the control with SetInView.
  [[nodiscard]] std::optional<bool> Exposed(std::string_view name) override;
  [[nodiscard]] bool TellsPlaceAtExposureChange() const override { return true; }
  // The control's bounds when SetInView was last called on it.
  [[nodiscard]] std::optional<gui::Bounds> PlaceAtExposureChange(std::string_view name) override;
  [[nodiscard]] std::vector<std::string> StackingOrder() override;
  [[nodiscard]] std::string ButtonAt(Point client) override;
  [[nodiscard]] std::string Focused() override;
  void PointerTo(Point client) override { user_.MovePointer(client.x, client.y); }
  void Press() override { user_.PressPointer(); }
  [[nodiscard]] bool Tap(Point client) override {
    user_.Tap(client.x, client.y);
    return true;
  }
  void Tab(bool backwards) override;
  // What the back end keeps of the errors it was told, "title: message".
  [[nodiscard]] std::optional<ShownMessage> ReadMessage(const std::function<void()>& show) override;

 private:
  [[nodiscard]] const gui::headless::HeadlessControl* Find(std::string_view name) const;

  gui::headless::HeadlessBackend& backend_;
  // Keeps the pointer position between PointerTo and Press; it starts at -1,-1, outside the client
  // area.
  gui::headless::SimulatedUser user_;
};

}  // namespace contract
