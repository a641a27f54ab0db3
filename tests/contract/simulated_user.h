// A person at the in-memory back end: pointer, finger, keys and the window
// manager's close, reported through the sinks the way a toolkit reports
// them, and nothing more. What the program makes of it is the layer's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gui/backends/headless/headless_backend.h"

namespace gui::headless {

enum class Key : std::uint8_t { Tab, ShiftTab, Space, Enter };

class SimulatedUser {
 public:
  explicit SimulatedUser(HeadlessBackend& backend) : backend_(backend) {}

  // Moves the pointer to a client point of the main window; outside the
  // client area it has left.
  void MovePointer(std::int32_t x, std::int32_t y);
  // Moves the pointer to the middle of the part of a control nothing covers.
  void MovePointerOnto(std::string_view name);
  // Press and release where the pointer is. The button the window gives
  // the press to takes the focus and, if it is still under the pointer at
  // the release, is clicked, unless the layer spent the press. A tap's
  // button is clicked wherever it is by then.
  void PressPointer();
  // A finger tap at a client point the pointer never moved to.
  void Tap(std::int32_t x, std::int32_t y);
  // Any pointer of its own besides (a second mouse, a pen that hovers, a
  // finger): a move, or a press and release where it is reported.
  void MoveOther(const PointerReport& pointer);
  void PressOther(const PointerReport& pointer) { Press(pointer); }
  void PressKey(Key key);
  // The system or window manager asks the main window to close.
  void RequestClose();

  [[nodiscard]] std::int32_t PointerX() const { return x_; }
  [[nodiscard]] std::int32_t PointerY() const { return y_; }
  // The buttons a pointer's press clicked, in order.
  [[nodiscard]] const std::vector<std::string>& PointerClicks() const { return clicks_; }

 private:
  static constexpr std::int32_t kMouse = 1;
  static constexpr std::int32_t kFinger = 2;

  // The window the user acts on, when it is on the screen.
  [[nodiscard]] HeadlessWindow* Shown() const;
  void Press(const PointerReport& pointer);

  HeadlessBackend& backend_;
  std::int32_t x_ = -1;
  std::int32_t y_ = -1;
  std::vector<std::string> clicks_;
};

}  // namespace gui::headless
