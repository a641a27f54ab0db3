// What the contract asks of a back end's native side: the facts a person
// would see (where the window and its controls are, which control has the
// keyboard, which takes the pointer) and the person's own actions (pointer,
// press, Tab), each carried out through the native toolkit.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contract_cases.h"
#include "gui/backend.h"
#include "gui/non_copyable.h"

namespace contract {

// A message as the platform shows it: its window's title and its text.
struct ShownMessage {
  std::string title;
  std::string text;
};

class NativeView : private gui::NonCopyable {
 public:
  NativeView() = default;
  virtual ~NativeView() = default;

  // The native window with that caption has been shown: wait until it is
  // on the screen and take it as the one the calls below are about.
  [[nodiscard]] virtual bool Attach(std::string_view caption) = 0;
  // Runs the native event loop until what was asked has been carried out.
  virtual void Settle() = 0;

  // Left/top: the window's outer top-left on the screen; width/height: its
  // client size.
  [[nodiscard]] virtual std::optional<gui::Bounds> WindowPlace() = 0;
  // The whole window with its frame, in screen coordinates; nothing where
  // the back end keeps no frame.
  [[nodiscard]] virtual std::optional<gui::Bounds> OuterRect() = 0;
  // In client coordinates.
  [[nodiscard]] virtual std::optional<gui::Bounds> ControlRect(std::string_view name) = 0;
  // The controls the native stacking order knows, topmost first.
  [[nodiscard]] virtual std::vector<std::string> StackingOrder() = 0;
  // Where the window was when it first came on the screen, as WindowPlace
  // gives it; nothing where that was not seen.
  [[nodiscard]] virtual std::optional<gui::Bounds> FirstShownPlace() = 0;
  // Whether a screen reader finds the control in its view, read from the
  // object the view keeps for it from the first call on, as a reader keeps
  // its objects; nothing where it cannot be read.
  [[nodiscard]] virtual std::optional<bool> Exposed(std::string_view name) = 0;
  // Whether the platform tells where a control lay when its exposure
  // changed.
  [[nodiscard]] virtual bool TellsPlaceAtExposureChange() const = 0;
  // Where the control lay natively when its exposure last changed, as the
  // platform told it at that moment; nothing where no change was told.
  [[nodiscard]] virtual std::optional<gui::Bounds> PlaceAtExposureChange(std::string_view name) = 0;
  // The button the native hit test gives at a client point, "" for none.
  [[nodiscard]] virtual std::string ButtonAt(Point client) = 0;
  // The control with the keyboard focus, "" for none.
  [[nodiscard]] virtual std::string Focused() = 0;

  virtual void PointerTo(Point client) = 0;
  // Press and release where the pointer is.
  virtual void Press() = 0;
  // A finger's tap at a client point the pointer never moved to; false
  // where the platform has no touch to make one with.
  [[nodiscard]] virtual bool Tap(Point client) = 0;
  // A pen of its own that comes to a client point hovering, and is put down
  // and lifted there, the mouse left where it is; false where the platform
  // has no pen to make one with.
  [[nodiscard]] virtual bool PenTap(Point /*client*/) { return false; }
  virtual void Tab(bool backwards) = 0;
  // Runs `show`, which puts up a message and returns once a person has
  // dismissed it; reads the message where it is shown and dismisses it as a
  // person would. Nothing where no message was seen.
  [[nodiscard]] virtual std::optional<ShownMessage> ReadMessage(const std::function<void()>& show) = 0;
};

// The view of the native back end the probe is linked with; made once that
// back end is initialised. Its event loop is the back end's own where the
// back end routes keys there.
std::unique_ptr<NativeView> MakeNativeView(gui::Backend& backend);

}  // namespace contract
