// An in-memory back end: a real peer of the native ones that keeps geometry,
// texts, fonts, focus and stacking as it was given them, and runs what a test
// posts as its event loop. Acting as the user is the test's own business: it
// reports through the sinks, as a toolkit would.
//
// Implements: windows and controls that keep what they are given (places,
// texts, fonts, ranks, the zoom asked, in view or not); the focus; which
// button a point would hit; the screen, text scale and faces' cell per em a
// test sets; an event loop of posted actions; errors kept for the test;
// resources from the table compiled in.
// Lacks: drawing; input of its own (a test reports the facts); text
// measures, unless a test gives them.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gui/backend.h"
#include "gui/backends/headless/headless_control.h"
#include "gui/backends/headless/headless_window.h"
#include "gui/non_copyable.h"
#include "gui/resource.h"

namespace gui::headless {

using TextMeasure = std::function<Extent(std::string_view utf8, const FontSpec& font)>;

// A control told it came into view or left it, and where it was then.
struct ViewChange {
  std::string name;
  bool in_view = true;
  Bounds bounds;
  friend bool operator==(const ViewChange&, const ViewChange&) = default;
};

class HeadlessBackend final : public EmbeddedResourcesBackend, private NonCopyable {
 public:
  HeadlessBackend();
  ~HeadlessBackend() override;

  void Initialize() override;
  std::unique_ptr<WindowDriver> CreateWindow(const WindowSpec& params, WindowSink& sink) override;
  void Run() override;
  void Quit() override;
  void ShowError(std::string_view title, std::string_view message) override;
  [[nodiscard]] double TextScale() const override { return text_scale_; }

  // --- What a test sees ---
  [[nodiscard]] HeadlessWindow* MainWindow() const { return windows_.empty() ? nullptr : windows_.front(); }
  // The main window, which a test expects to exist.
  [[nodiscard]] HeadlessWindow& Main() const;
  [[nodiscard]] HeadlessControl& Find(std::string_view name) const;
  // Calls the back end received, in order: "Initialize", "CreateWindow",
  // "CreateControl OkButton", "Show", "Run", "Quit", ...
  [[nodiscard]] const std::vector<std::string>& Calls() const { return calls_; }
  // Every SetBounds a control received, in order.
  [[nodiscard]] const std::vector<std::pair<std::string, Bounds>>& Moves() const { return moves_; }
  // Every SetInView a control received, in order.
  [[nodiscard]] const std::vector<ViewChange>& ViewChanges() const { return view_changes_; }
  // Whether Run returned because it was told to quit (not for want of input).
  [[nodiscard]] bool QuitRequested() const { return quit_; }
  [[nodiscard]] const std::vector<std::string>& Errors() const { return errors_; }

  // Queues an action for Run, which performs queued actions in order and
  // returns on Quit or when none is left.
  void Post(std::function<void()> action) { queue_.push_back(std::move(action)); }

  // One monitor of that size at 0,0, all of it free.
  void ScreenSize(std::int32_t width, std::int32_t height);
  void SetScreen(const ScreenGeometry& screen) { screen_ = screen; }
  // As a system with its text scaled (1.5 for 144 dpi).
  void SetTextScale(double scale) { text_scale_ = scale; }
  [[nodiscard]] const ScreenGeometry& Geometry() const { return screen_; }
  // How texts measure; by default nothing can be measured and stored sizes
  // are kept.
  void SetTextMeasure(TextMeasure measure) { measure_ = std::move(measure); }
  [[nodiscard]] Extent Measure(std::string_view utf8, const FontSpec& font) const;
  // How tall every face's cell is per em; by default 1.15, as the usual
  // sans faces.
  void SetCellPerEm(CellPerEm face) { cell_per_em_ = face; }
  [[nodiscard]] CellPerEm FaceCellPerEm() const { return cell_per_em_; }

  // For the drivers.
  void Record(std::string call) { calls_.push_back(std::move(call)); }
  void RecordMove(const std::string& name, const Bounds& bounds);
  void RecordViewChange(ViewChange change) { view_changes_.push_back(std::move(change)); }
  void Forget(const HeadlessWindow& window);

 private:
  std::vector<HeadlessWindow*> windows_;
  std::vector<std::string> calls_;
  std::vector<std::pair<std::string, Bounds>> moves_;
  std::vector<ViewChange> view_changes_;
  std::vector<std::string> errors_;
  std::deque<std::function<void()>> queue_;
  bool quit_ = false;
  ScreenGeometry screen_;
  double text_scale_ = 1.0;
  TextMeasure measure_;
  CellPerEm cell_per_em_{1150, 1000};
};

}  // namespace gui::headless
