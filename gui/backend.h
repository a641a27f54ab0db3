// The seam between the portable GUI layer and a native toolkit.
//
// The layer owns all state (geometry, texts, fonts, tab order) and pushes it
// down through these drivers; a back end only mirrors it in native widgets and
// reports user actions back through the sinks. No platform header may appear
// here: each back end lives in gui/backends/<name>/ and is chosen at link time
// by which one defines gui::MakeBackend().
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace gui {

struct Bounds {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

struct Extent {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const Extent&, const Extent&) = default;
};

enum class FontPitch : std::uint8_t { Default, Variable, Fixed };
enum class FontQuality : std::uint8_t {
  Default,
  Draft,
  Proof,
  NonAntialiased,
  Antialiased,
  ClearType,
  ClearTypeNatural,
};

// Charset numbers are the Windows GDI ones; other back ends may ignore them.
inline constexpr std::int32_t kDefaultCharset = 1;
inline constexpr std::int32_t kRussianCharset = 204;

// The font a control is drawn with. `IsSystemDefault()` means "the system's
// default GUI font": name "default" and height 0.
struct FontSpec {
  std::string name = "default";
  // Negative: character height in pixels without internal leading.
  // Positive: cell height in pixels. Zero: the default size.
  std::int32_t height = 0;
  std::int32_t charset = kDefaultCharset;
  FontPitch pitch = FontPitch::Default;
  FontQuality quality = FontQuality::Default;

  [[nodiscard]] bool IsSystemDefault() const { return name == "default" && height == 0; }
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// What a native button reports. A back end must deliver MouseEnter every time
// the pointer comes onto the button at its current place (also right after it
// moved under a still pointer), and must deliver a MouseEnter before a Click
// that comes from a pointer press which had no enter before it.
class ControlSink {
 public:
  virtual void NativeMouseEnter() = 0;
  virtual void NativeClick() = 0;

 protected:
  ~ControlSink() = default;
};

// What a native top-level window reports.
class WindowSink {
 public:
  // The system or window manager asks the window to close.
  virtual void NativeCloseRequest() = 0;

 protected:
  ~WindowSink() = default;
};

enum class ControlKind : std::uint8_t { Button, Label };

class ControlDriver {
 public:
  virtual ~ControlDriver() = default;
  // Client coordinates of the window; takes effect at once, even while the
  // event loop is blocked in a handler (it shows on the next repaint).
  virtual void SetBounds(const Bounds& bounds) = 0;
  virtual void SetText(std::string_view utf8) = 0;
  virtual void SetFont(const FontSpec& font) = 0;
  virtual void SetFocus() = 0;
  // The size the control's text needs with its current font; used to
  // auto-size labels. Where the installed face is wider than the one asked
  // for, a back end may shrink the text to fit the width last set. A back
  // end that cannot measure returns {0, 0}, and the stored size is kept.
  [[nodiscard]] virtual Extent PreferredSize() const { return {}; }
};

enum class FormBorderStyle : std::uint8_t { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
enum class WindowPosition : std::uint8_t {
  Designed,
  Default,
  DefaultPosOnly,
  DefaultSizeOnly,
  ScreenCenter,
  DesktopCenter,
  MainFormCenter,
  OwnerFormCenter,
};

struct WindowSpec {
  std::string caption;  // UTF-8
  Bounds bounds;        // outer size; left/top are the stored position
  FormBorderStyle border = FormBorderStyle::Sizeable;
  WindowPosition position = WindowPosition::Designed;
  FontSpec font;
};

class WindowDriver {
 public:
  virtual ~WindowDriver() = default;

  // Children are created in stored order. Stacking is the same on every back
  // end: buttons lie above labels; among buttons the one created first lies
  // on top.
  virtual std::unique_ptr<ControlDriver> CreateControl(ControlKind kind, std::string_view name,
                                                       ControlSink& sink) = 0;
  // Focus chain for Tab / Shift+Tab, in order; controls on the parking row
  // (outside the window) stay in it. The first entry gets the focus when the
  // window is shown.
  virtual void SetTabOrder(std::span<ControlDriver* const> order) = 0;
  virtual void SetBounds(const Bounds& bounds) = 0;
  virtual void SetCaption(std::string_view utf8) = 0;
  // Shows the window, placed as params.position says. Never called before the
  // event loop is about to run.
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Connects to the display. Throws gui::Error with a clear message when it
  // cannot (no display, say).
  virtual void Initialize() = 0;
  // Application icon, when the back end has one to load; called by Initialize.
  virtual std::unique_ptr<WindowDriver> CreateWindow(const WindowSpec& params, WindowSink& sink) = 0;
  // Runs the event loop until Quit is called (from a handler or a sink).
  virtual void Run() = 0;
  virtual void Quit() = 0;
  // Tells the user about a fatal error in a message dialog, where a display
  // exists. The layer has already written it to standard error.
  virtual void ShowError(std::string_view title, std::string_view message) = 0;
};

// Defined by exactly one linked back end.
std::unique_ptr<Backend> MakeBackend();

}  // namespace gui
