// The seam between the portable GUI layer and a native toolkit.
//
// The layer makes every decision: where the window goes, how controls stack,
// where Tab moves the focus, how large a text is drawn to fit its box. A back
// end only carries them out with native primitives and reports what the user
// and the system do through the sinks, which the layer implements. No
// platform header may appear here; each back end lives in
// gui/backends/<name>/ and is handed to the application by main.
//
// Each virtual of a driver says whether a back end must implement it
// ("Required") or may leave it to the body given here ("Optional").
//
// Every size and position here is in the back end's pixels: the layer's own
// ones times the window's scale (1 unless the text is scaled, see
// TextScale). The window's size is its client area, the same on every back
// end; a frame, where there is one, lies outside it. A control's bounds, and
// every place a pointer is reported at, are in the client coordinates of its
// window.
//
// The pointer is reported as facts only (where it moved, that it left, where
// a button went down and up); which control it is on, when that control is
// entered, and whether a press may go on are the layer's decisions.
//
// Words the comments use:
//   fact         what the user or the system did, as the toolkit saw it,
//                with no decision of the back end's in it.
//   place        a point in a window's client coordinates.
//   stale        said of a fact the system queued before a control moved;
//                the layer judges it against the controls as they are now.
//   rank         a control's place in the stacking order, higher above
//                lower, for drawing and for the pointer alike.
//   arrival      the layer's finding that a pointer has come onto a
//                control it was not on; the control is entered.
//   settle       to look for arrivals again until every pointer rests (an
//                enter handler may move its control under another pointer).
//   hold         while a handler runs, the arrivals its moves cause wait
//                until it has returned.
//   spent        a press the layer would not let go on (its control moved
//                away, or the toolkit gave it to another): the back end
//                drops it, and its release with it.
//   in view      any part of a control inside the client area. Out of view
//                a control still exists, keeps its place and stays in the
//                tab chain.
//   kept         kept from assistive technology: not shown to screen
//                readers, yet not hidden from the window. On the page,
//                facts are also kept, in order, until its program takes
//                them.
//   drawn ahead  a window written as markup before the program runs (the
//                page's); the program's back end takes it over by name.
//   live         said of the page's program once it has taken over the
//                window drawn ahead and handles what the visitor does.
//   the gap      on the page, the time from its first byte until its
//                program is live.
//   zoom         a window drawn smaller as a whole to fit the room it is
//                shown in; the layer's pixels stay as they are.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

struct Extent {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const Extent&, const Extent&) = default;
};

// Thickness of a frame on each side.
struct Margins {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const Margins&, const Margins&) = default;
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

// The font a control is drawn with. `IsSystemDefault()`: the system's
// default GUI font, its own face at its own size.
struct FontSpec {
  // Nothing: the system's GUI face.
  std::optional<std::string> name;
  // Negative: character height in pixels without internal leading, the em
  // size. Positive: cell height in pixels (ascent plus descent). Zero: the
  // default size. A control's font reaches its back end with a cell height
  // already made an em size (WindowDriver::FaceCellPerEm), unless the back
  // end maps cell heights itself.
  std::int32_t height = 0;
  std::int32_t charset = kDefaultCharset;
  FontPitch pitch = FontPitch::Default;
  FontQuality quality = FontQuality::Default;
  // How wide the text is drawn, in thousandths of the face's own width. The
  // layer lowers it when an installed face is wider than the one asked for;
  // a back end that cannot condense glyphs shrinks the whole text instead.
  std::int32_t squeeze = 1000;

  [[nodiscard]] bool IsSystemDefault() const { return !name && height == 0; }
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// How tall a face's cell (ascent plus descent) is per em: `cell` over `em`,
// both in any one unit. A cell of 0: the back end maps a cell height to an
// em itself, as its system does.
struct CellPerEm {
  std::int32_t cell = 1;
  std::int32_t em = 1;
};

enum class ControlKind : std::uint8_t { Button, Label };

// Everything a native control is created with; nothing about it is decided
// by the back end.
struct ControlSpec {
  ControlKind kind = ControlKind::Label;
  std::string name;
  Bounds bounds;
  std::string text;  // UTF-8
  FontSpec font;     // already fitted to the control's width
  // Higher lies above lower, for drawing and for the pointer alike.
  std::int32_t stacking = 0;
  // Whether the control takes the keyboard focus.
  bool tab_stop = false;
};

// What a native control reports.
class ControlSink {
 public:
  // Activated by the keyboard, or by a pointer press the layer let go on.
  virtual void NativeClick() = 0;
  // Took the keyboard focus by itself (a press on it, the window regaining
  // the focus).
  virtual void NativeFocused() = 0;

 protected:
  ~ControlSink() = default;
};

enum class PointerKind : std::uint8_t { Mouse, Pen, Touch };

// One pointer as the system reports it: the mouse, a pen, or one finger. A
// touch is a press at a place the pointer never moved to.
struct PointerReport {
  // The same for as long as it is the same pointer (a finger until it lifts).
  std::int32_t id = 0;
  PointerKind kind = PointerKind::Mouse;
  Point at;  // client coordinates
};

// What a native top-level window reports.
class WindowSink {
 public:
  // The system or window manager asks the window to close.
  virtual void NativeCloseRequest() = 0;
  // Tab (or Shift+Tab) was pressed in the window; the layer moves the focus.
  virtual void NativeTab(bool backwards) = 0;
  // Space and Enter activate a focused button. Where the toolkit's button
  // takes both keys itself (GtkButton, the page's <button>), the back end
  // reports its NativeClick. Where it takes only Space (Win32's BUTTON),
  // Enter is reported here and the layer activates the focused control, if
  // it is a button, as its NativeClick would. True when the key was used;
  // otherwise it goes on to the toolkit.
  [[nodiscard]] virtual bool NativeEnterKey() = 0;
  // The window became the active one again. Reported where the toolkit does
  // not give the focus back to the control that had it (Win32); GTK and the
  // page do so themselves and need not. True when the layer focused a
  // control; false before any had the focus, and the toolkit's own default
  // stands.
  [[nodiscard]] virtual bool NativeActivated() = 0;
  // The pointer is at a place, however it got there; the layer finds a
  // place outside the client area on nothing. Reported in the order the
  // system saw it; an old place is harmless.
  virtual void NativePointerMove(const PointerReport& pointer) = 0;
  // The pointer left the client area (or is no longer known to be in it).
  virtual void NativePointerLeave(std::int32_t pointer_id) = 0;
  // A pointer button or a finger went down. `target` is the control the
  // toolkit gives the press to (null: the window itself). The answer says
  // whether the native press may go on; when it may not, the back end drops
  // it and whatever it would lead to (focus, click, a tap's default action).
  [[nodiscard]] virtual bool NativePointerDown(const PointerReport& pointer, const ControlSink* target) = 0;
  // The button or finger came up. False for a press that was dropped: its
  // release must activate nothing either.
  [[nodiscard]] virtual bool NativePointerUp(const PointerReport& pointer) = 0;
  // The screen the window is on changed size or shape (a viewport resized,
  // a monitor added); the layer places the window again.
  virtual void NativeScreenChanged() = 0;

 protected:
  ~WindowSink() = default;
};

class ControlDriver {
 public:
  virtual ~ControlDriver() = default;
  // Required. Takes effect at once, even while the event loop is blocked
  // in a handler (it shows on the next repaint). The layer never repeats a
  // place.
  virtual void SetBounds(const Bounds& bounds) = 0;
  // Required.
  virtual void SetText(std::string_view utf8) = 0;
  // Required.
  virtual void SetFont(const FontSpec& font) = 0;
  // Required.
  virtual void SetFocus() = 0;
  // Required. Whether the control lies in view, any part of it inside the
  // window's client area. Every control is created in view; this is said
  // only of controls that take no focus (labels), and only when it changes:
  // before the control moves out of view, after it has moved into view.
  // Out of view, the back end keeps the control from assistive technology
  // as far as the toolkit allows without hiding it; coming into view, the
  // control is shown to them anew, so that a screen reader reads it once.
  virtual void SetInView(bool in_view) = 0;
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

// Where a window may go, as the back end finds the screen: rectangles in
// screen coordinates, which need not start at 0,0.
struct ScreenGeometry {
  Bounds desktop;    // all monitors together
  Bounds monitor;    // the primary monitor
  Bounds work_area;  // the primary monitor less panels and docks
  // The frame the system draws around the client area for the window's
  // border style.
  Margins frame;
  // False where the layer cannot place the window: where the system places
  // windows itself (native Wayland), or where the screen is not known yet
  // (a window drawn ahead, written before any viewport exists). The back
  // end then leaves the window where its platform puts it, or centres it
  // where nothing else would; a window drawn ahead is placed by the layer
  // once its program runs.
  bool can_place = true;
  // True where a window larger than the work area can be drawn smaller as
  // a whole (a page in a viewport); desktops keep windows at their size.
  bool can_zoom = false;
};

struct WindowSpec {
  // The window's name in its description (what a back end that drew the
  // window ahead of the program knows it by).
  std::string name;
  std::string caption;  // UTF-8
  Bounds bounds;        // client size; left/top are the outer top-left on screen
  FormBorderStyle border = FormBorderStyle::Sizeable;
  FontSpec font;  // as stored: its controls are given theirs resolved
};

class WindowDriver {
 public:
  virtual ~WindowDriver() = default;

  // Required.
  virtual std::unique_ptr<ControlDriver> CreateControl(const ControlSpec& params, ControlSink& sink) = 0;
  // Optional. The extent of one line of text in the font, as the control
  // would draw it; {0, 0} where the back end cannot measure, and the stored
  // sizes stand.
  [[nodiscard]] virtual Extent MeasureText(std::string_view /*utf8*/, const FontSpec& /*font*/) { return {}; }
  // Optional (by default a cell as tall as the em). How tall the cell of
  // the font's face is per em, as the back end draws it; asked of a font
  // with a cell height, which the layer turns into an em size with it in
  // whole pixels, rounded half up. A system that maps a cell height to an
  // em by its own scale, which no whole em gives back, answers a cell of 0
  // and is given the cell height.
  [[nodiscard]] virtual CellPerEm FaceCellPerEm(const FontSpec& /*font*/) { return {}; }
  // Required. The screen the window is about to be shown on.
  [[nodiscard]] virtual ScreenGeometry Screen() = 0;
  // Required.
  virtual void SetBounds(const Bounds& bounds) = 0;
  // Optional (asked only where the screen can_zoom). Draws the window, its
  // size as SetBounds gave it, that much smaller from its top-left (1: as
  // it is); the pointer is still reported in the unzoomed client
  // coordinates.
  virtual void SetZoom(double /*zoom*/) {}
  // Required.
  virtual void SetCaption(std::string_view utf8) = 0;
  // Required. Makes the window visible where SetBounds last put it and lets
  // it take the keyboard; the layer focuses a control right after.
  virtual void Show() = 0;
  // Required.
  virtual void Hide() = 0;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Optional (by default there is nothing to connect to). Connects to the
  // display; throws gui::Error with a clear message when it cannot (no
  // display, say).
  virtual void Initialize() {}
  // Required.
  virtual std::unique_ptr<WindowDriver> CreateWindow(const WindowSpec& params, WindowSink& sink) = 0;
  // Required. Runs the event loop until Quit is called (from a handler or a
  // sink).
  virtual void Run() = 0;
  // Required.
  virtual void Quit() = 0;
  // Optional (by default the message stays on standard error, where the
  // layer has already written it). Tells the user about a fatal error in a
  // message dialog, where a display exists.
  virtual void ShowError(std::string_view /*title*/, std::string_view /*message*/) {}
  // Required (EmbeddedResourcesBackend, gui/resource.h, serves the table
  // the build compiles in). A named resource the program carries (a stored
  // window description, the icon), or nothing.
  [[nodiscard]] virtual std::optional<std::string_view> FindResource(std::string_view name) const = 0;
  // Optional (1 by default). How much larger than at 96 dpi the system draws
  // text in its own font, where it does not scale the whole window itself;
  // the layer then scales the window to match.
  [[nodiscard]] virtual double TextScale() const { return 1.0; }
};

}  // namespace gui
