// Runs the contract's cases through the real layer on one back end and
// checks what its native side shows.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contract_cases.h"
#include "contract_form.h"
#include "counting_backend.h"
#include "gui/form.h"
#include "gui/non_copyable.h"
#include "native_view.h"

namespace contract {

class Report : private gui::NonCopyable {
 public:
  Report() = default;
  virtual ~Report() = default;
  virtual void Check(bool ok, const std::string& what) = 0;
};

class ContractRun final : public gui::FormOwner {
 public:
  // The back end is initialised already.
  ContractRun(CountingBackend& backend, NativeView& view, Report& report)
      : backend_(backend), view_(view), report_(report) {}

  // The window goes where the layer's placement puts it on the screen the
  // back end reports, with the stored client size.
  void Placement(const PlacementCase& placement);
  // Every control natively at its stored rectangle.
  void Geometry();
  // The higher-ranked button takes the pointer where two lie; a label never.
  void Stacking();
  // Tab and Shift+Tab from every control, the parked one included.
  void TabChain();
  // An enter, then a press: one enter, then one click.
  void EnterThenClick();
  // A press where the pointer waited while the button came under it: the
  // enter first, then the click; again after it left and came back.
  void PressWithoutEnter();
  // A press whose enter moves the button away: the enter, and no click.
  void PressWhereEnterMovesAway();
  // A tap on a button whose enter moves it away, uncovering another button
  // under the finger: the tap is spent and clicks neither.
  void TapWhereEnterMovesAway();
  // A finger's tap on a button whose enter sends it under the still mouse,
  // whose enter sends it back under the finger: the button's return is an
  // arrival of its own, and the tap, whose button moved, clicks nothing.
  void TapWhileJumpsComeBack();
  // A finger that lifted is nowhere: a button brought to where it lifted
  // is not entered, while one brought under the mouse after its release is.
  void ReleaseOfFingerAndMouse();
  // Setting a control's place to where it is sends nothing native.
  void MoveThatChangesNothing();
  // A parked control lies outside the client area and takes no pointer,
  // yet stays in the tab chain; back in place it takes the pointer again.
  void ParkAndUnpark();
  // A screen reader finds a label only while it lies in view: one leaving
  // is kept from it before it moves, one coming in is shown once it is
  // there. Buttons stay exposed wherever they lie. The objects are kept
  // across the moves, as a reader keeps them.
  void ReaderSeesWhatIsInView();
  // The message a failed start shows (a window whose stored description
  // is missing), put up by the back end: a person reads its title and all
  // of its text, and can dismiss it.
  void StartupFailureMessage();
  // Twenty moves, each in one step from where a button was onto where its
  // enter sent it: an enter every time, though the pointer never left it
  // natively; a press after the last clicks nothing.
  void StraightMovesAfterJumps();

 private:
  void FormClosed(gui::TForm& /*form*/) override {}
  // The layer's pixels in the back end's: the cases are written in the
  // former, the native side answers in the latter, larger where the
  // system's text is scaled.
  [[nodiscard]] gui::Bounds Native(const gui::Bounds& b) const;
  [[nodiscard]] Point Native(Point p) const;
  // A new contract window, created natively, shown and found on screen;
  // nothing when it did not appear.
  std::unique_ptr<ContractForm> Open(std::string_view what, gui::WindowPosition position,
                                     gui::FormBorderStyle border);
  std::unique_ptr<ContractForm> OpenDesigned(std::string_view what);
  // Pointer at rest, then to the point: the events that reports.
  std::string EventsOfPointerTo(ContractForm& form, Point at);
  // Focus given by the layer, then Tab: where the native focus ends.
  void CheckTab(ContractForm& form, const TabCase& tab);
  void CheckRect(std::string_view name, const gui::Bounds& expected, const std::string& what);
  void CheckExposed(std::string_view name, bool expected, const std::string& what);
  void CheckExposureChangedAt(std::string_view name, const gui::Bounds& expected, const std::string& what);

  CountingBackend& backend_;
  NativeView& view_;
  Report& report_;
  int opened_ = 0;
};

// "[enter ButtonC, click ButtonC]"
std::string Join(const std::vector<std::string>& events);

}  // namespace contract
