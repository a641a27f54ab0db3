// Pass-through drivers that count control moves.
#include "counting_backend.h"

#include <utility>

#include "gui/non_copyable.h"

namespace contract {

namespace {

// Stands between the layer and one real control: every call is passed on, and only SetBounds is
// counted. The back end it refers to has to outlive it.
class CountingControl final : public gui::ControlDriver {
 public:
  CountingControl(CountingBackend& owner, std::string name, std::unique_ptr<gui::ControlDriver> inner)
      : owner_(owner), name_(std::move(name)), inner_(std::move(inner)) {}

  void SetBounds(const gui::Bounds& bounds) override {
    // Counts calls, not changes: the same rectangle sent twice adds 2, which is how a needless
    // native call shows up.
    owner_.CountMove(name_);
    inner_->SetBounds(bounds);
  }
  void SetText(std::string_view utf8) override { inner_->SetText(utf8); }
  void SetFont(const gui::FontSpec& font) override { inner_->SetFont(font); }
  void SetFocus() override { inner_->SetFocus(); }
  void SetInView(bool in_view) override { inner_->SetInView(in_view); }

 private:
  CountingBackend& owner_;
  // The key of the count, so controls of the same name in successive windows add to one total.
  std::string name_;
  std::unique_ptr<gui::ControlDriver> inner_;
};

class CountingWindow final : public gui::WindowDriver, private gui::NonCopyable {
 public:
  CountingWindow(CountingBackend& owner, std::unique_ptr<gui::WindowDriver> inner)
      : owner_(owner), inner_(std::move(inner)) {}
  // The body runs before inner_ is destroyed, so the back end drops its pointer while the window
  // still exists. The back end must therefore outlive its windows.
  ~CountingWindow() override { owner_.Forget(inner_.get()); }

  std::unique_ptr<gui::ControlDriver> CreateControl(const gui::ControlSpec& params,
                                                    gui::ControlSink& sink) override {
    // The layer's sink goes straight to the real window, so native events reach the layer without
    // passing through the wrapper.
    return std::make_unique<CountingControl>(owner_, params.name, inner_->CreateControl(params, sink));
  }
  [[nodiscard]] gui::Extent MeasureText(std::string_view utf8, const gui::FontSpec& font) override {
    return inner_->MeasureText(utf8, font);
  }
  [[nodiscard]] gui::ScreenGeometry Screen() override { return inner_->Screen(); }
  // Moves of the window itself are passed on uncounted; the counts are about controls.
  void SetBounds(const gui::Bounds& bounds) override { inner_->SetBounds(bounds); }
  void SetZoom(double zoom) override { inner_->SetZoom(zoom); }
  void SetCaption(std::string_view utf8) override { inner_->SetCaption(utf8); }
  void Show() override { inner_->Show(); }
  void Hide() override { inner_->Hide(); }

  // Lends the pointer without giving up ownership; it is the same one the destructor hands to
  // Forget, so the two can be compared.
  [[nodiscard]] gui::WindowDriver* Inner() const { return inner_.get(); }

 private:
  CountingBackend& owner_;
  std::unique_ptr<gui::WindowDriver> inner_;
};

}  // namespace

std::unique_ptr<gui::WindowDriver> CountingBackend::CreateWindow(const gui::WindowSpec& params,
                                                                 gui::WindowSink& sink) {
  auto window = std::make_unique<CountingWindow>(*this, inner_->CreateWindow(params, sink));
  // The newest window replaces the one before, and the wrapper's inner window is kept, not the
  // wrapper.
  last_window_ = window->Inner();
  return window;
}

int CountingBackend::ControlMoves(const std::string& name) const {
  const auto it = moves_.find(name);
  // Looked up with find, so asking about a control that never moved gives 0 and adds no entry.
  return it == moves_.end() ? 0 : it->second;
}

gui::ScreenGeometry CountingBackend::Screen() const {
  // With no window to ask, the answer is a default ScreenGeometry.
  return last_window_ != nullptr ? last_window_->Screen() : gui::ScreenGeometry{};
}

void CountingBackend::Forget(const gui::WindowDriver* window) {
  // With A opened and then B, closing A changes nothing, while closing B clears the pointer and
  // does not fall back to A.
  if (last_window_ == window) {
    last_window_ = nullptr;
  }
}

}  // namespace contract
