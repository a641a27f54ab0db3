// An in-memory back end: a real peer of the native ones that keeps geometry,
// texts, fonts, focus and stacking, and lets a test act as the user and the
// system would (pointer, keys, close requests).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gui/backend.h"

namespace gui::headless {

class Backend;
class Window;

class Control final : public ControlDriver {
 public:
  Control(Window& window, ControlKind kind, std::string_view name, ControlSink& sink);

  void SetBounds(const Bounds& bounds) override;
  void SetText(std::string_view utf8) override { text_ = utf8; }
  void SetFont(const FontSpec& font) override { font_ = font; }
  void SetFocus() override;

  [[nodiscard]] ControlKind Kind() const { return kind_; }
  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] const Bounds& GetBounds() const { return bounds_; }
  [[nodiscard]] const std::string& Text() const { return text_; }
  [[nodiscard]] const FontSpec& Font() const { return font_; }
  [[nodiscard]] ControlSink& Sink() const { return *sink_; }
  // Whether any part of it lies inside the window's client area.
  [[nodiscard]] bool InView() const;
  [[nodiscard]] bool Contains(std::int32_t x, std::int32_t y) const;

 private:
  Window* window_;
  ControlKind kind_;
  std::string name_;
  ControlSink* sink_;
  Bounds bounds_;
  std::string text_;
  FontSpec font_;
};

class Window final : public WindowDriver {
 public:
  Window(Backend& backend, const WindowSpec& params, WindowSink& sink);
  ~Window() override;

  std::unique_ptr<ControlDriver> CreateControl(ControlKind kind, std::string_view name,
                                               ControlSink& sink) override;
  void SetTabOrder(std::span<ControlDriver* const> order) override;
  void SetBounds(const Bounds& bounds) override { bounds_ = bounds; }
  void SetCaption(std::string_view utf8) override { params_.caption = utf8; }
  void Show() override;
  void Hide() override { visible_ = false; }

  [[nodiscard]] bool Visible() const { return visible_; }
  [[nodiscard]] const Bounds& GetBounds() const { return bounds_; }  // on the screen once shown
  [[nodiscard]] const WindowSpec& Params() const { return params_; }
  [[nodiscard]] const std::vector<Control*>& Controls() const { return controls_; }
  [[nodiscard]] const std::vector<Control*>& TabOrder() const { return tab_order_; }
  [[nodiscard]] Control* Focused() const { return focused_; }
  [[nodiscard]] WindowSink& Sink() const { return *sink_; }
  [[nodiscard]] Backend& Owner() const { return *backend_; }
  // The button that takes the pointer at a client point: buttons above
  // labels, the first created on top; none outside the client area.
  [[nodiscard]] Control* ButtonAt(std::int32_t x, std::int32_t y) const;

  void Focus(Control* control) { focused_ = control; }
  void Forget(Control* control);

 private:
  Backend* backend_;
  WindowSpec params_;
  WindowSink* sink_;
  Bounds bounds_;
  bool visible_ = false;
  std::vector<Control*> controls_;
  std::vector<Control*> tab_order_;
  Control* focused_ = nullptr;
};

enum class Key : std::uint8_t { Tab, ShiftTab, Space, Enter };

class Backend final : public gui::Backend {
 public:
  Backend();
  ~Backend() override;

  void Initialize() override;
  std::unique_ptr<WindowDriver> CreateWindow(const WindowSpec& params, WindowSink& sink) override;
  void Run() override;
  void Quit() override;
  void ShowError(std::string_view title, std::string_view message) override;

  // --- What a test sees ---
  [[nodiscard]] Window* MainWindow() const { return windows_.empty() ? nullptr : windows_.front(); }
  // The main window, which a test expects to exist.
  [[nodiscard]] Window& Main() const;
  [[nodiscard]] Control& Find(std::string_view name) const;
  // Calls the back end received, in order: "Initialize", "CreateWindow",
  // "CreateControl Label1", "Show", "Run", "Quit", ...
  [[nodiscard]] const std::vector<std::string>& Calls() const { return calls_; }
  // Every SetBounds a control received, in order.
  [[nodiscard]] const std::vector<std::pair<std::string, Bounds>>& Moves() const { return moves_; }
  [[nodiscard]] bool Initialized() const { return initialized_; }
  [[nodiscard]] bool Running() const { return running_; }
  // Whether Run returned because it was told to quit (not for want of input).
  [[nodiscard]] bool QuitRequested() const { return quit_; }
  [[nodiscard]] const std::vector<std::string>& Errors() const { return errors_; }
  [[nodiscard]] std::int32_t PointerX() const { return pointer_x_; }
  [[nodiscard]] std::int32_t PointerY() const { return pointer_y_; }

  // --- What a test does, as user and system ---
  // Queues an action for Run, which performs queued actions in order and
  // returns on Quit or when none is left.
  void Post(std::function<void()> action) { queue_.push_back(std::move(action)); }
  // Moves the pointer to a client point of the main window; a button it
  // comes onto gets its enter.
  void MovePointer(std::int32_t x, std::int32_t y);
  // Moves the pointer to the middle of the part of a control nothing covers.
  void MovePointerOnto(std::string_view name);
  // Press and release at the pointer. A press on a button with no enter
  // before it counts as entering first; the click follows only if the button
  // is still under the pointer.
  void PressPointer();
  void PressKey(Key key);
  // The system or window manager asks the main window to close.
  void RequestClose();

  void ScreenSize(std::int32_t width, std::int32_t height) {
    screen_width_ = width;
    screen_height_ = height;
  }
  [[nodiscard]] std::int32_t ScreenWidth() const { return screen_width_; }
  [[nodiscard]] std::int32_t ScreenHeight() const { return screen_height_; }

  // For the drivers.
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  void RecordMove(const std::string& name, const Bounds& bounds);
  void Forget(Window* window);

 private:
  // After anything moved: a button that came under the still pointer gets
  // its enter, as a native toolkit re-checks the pointer after a move.
  void UpdateHover();

  std::vector<Window*> windows_;
  std::vector<std::string> calls_;
  std::vector<std::pair<std::string, Bounds>> moves_;
  std::vector<std::string> errors_;
  std::deque<std::function<void()>> queue_;
  bool initialized_ = false;
  bool running_ = false;
  bool quit_ = false;
  std::int32_t screen_width_ = 1920;
  std::int32_t screen_height_ = 1080;
  std::int32_t pointer_x_ = -1;
  std::int32_t pointer_y_ = -1;
  Control* hovered_ = nullptr;
};

}  // namespace gui::headless
