// The contract's view of the web back end: what the page shows (web_view.js
// reads it), and the person's actions carried out with real input by the
// browser driver outside the page. The cases run synchronously, so the
// probe is built with Asyncify: while it waits for an action or a frame it
// sleeps, and the page goes on handling its events meanwhile.
#include <emscripten/emscripten.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "gui/resource.h"
#include "native_view.h"

extern "C" {
int survey_probe_attach(const char* caption, std::size_t length);
int survey_probe_window(std::int32_t* out6);
int survey_probe_control(const char* name, std::size_t length, std::int32_t* out4);
int survey_probe_first_window(std::int32_t* out6);
int survey_probe_exposed(const char* name, std::size_t length);
int survey_probe_exposure_changed_at(const char* name, std::size_t length, std::int32_t* out4);
std::size_t survey_probe_stacking(char* buffer, std::size_t size);
std::size_t survey_probe_button_at(std::int32_t x, std::int32_t y, char* buffer, std::size_t size);
std::size_t survey_probe_focused(char* buffer, std::size_t size);
void survey_probe_ask(int kind, std::int32_t x, std::int32_t y);
int survey_probe_waiting();
int survey_probe_carried();
void survey_probe_settle();
int survey_probe_message(char* title, std::size_t title_size, char* text, std::size_t text_size);
int survey_probe_settled();
}

namespace contract {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kAppear = std::chrono::seconds(5);
// The driver answers within a second or two even on a busy machine; a
// driver that is gone must not hang the probe.
constexpr auto kAction = std::chrono::seconds(30);
constexpr unsigned kPollMs = 2;

enum class Ask : std::uint8_t { Move, Press, Tab, ShiftTab, Tap, PenTap };

template <class Fill>
std::string Text(Fill fill) {
  std::array<char, 512> buffer{};
  const std::size_t length = fill(buffer.data(), buffer.size());
  return {buffer.data(), length < buffer.size() ? length : buffer.size() - 1};
}

class WebView final : public NativeView {
 public:
  bool Attach(std::string_view caption) override;
  void Settle() override;
  std::optional<gui::Bounds> WindowPlace() override;
  std::optional<gui::Bounds> OuterRect() override;
  std::optional<gui::Bounds> ControlRect(std::string_view name) override;
  // As the first frame that drew it showed it.
  std::optional<gui::Bounds> FirstShownPlace() override;
  // Whether the element, or one around it, is aria-hidden.
  std::optional<bool> Exposed(std::string_view name) override;
  [[nodiscard]] bool TellsPlaceAtExposureChange() const override { return true; }
  // From the order the page changed the element's attributes in.
  std::optional<gui::Bounds> PlaceAtExposureChange(std::string_view name) override;
  std::vector<std::string> StackingOrder() override;
  std::string ButtonAt(Point client) override;
  std::string Focused() override;
  void PointerTo(Point client) override { Perform(Ask::Move, client); }
  void Press() override { Perform(Ask::Press); }
  void Tab(bool backwards) override { Perform(backwards ? Ask::ShiftTab : Ask::Tab); }
  // The last alert dialog the page shows: its accessible name and the
  // text under its heading. The page keeps it (the program has ended when
  // it shows one); the view takes it away again.
  std::optional<ShownMessage> ReadMessage(const std::function<void()>& show) override;
  [[nodiscard]] bool Tap(Point client) override {
    Perform(Ask::Tap, client);
    return survey_probe_carried() != 0;
  }
  [[nodiscard]] bool PenTap(Point client) override {
    Perform(Ask::PenTap, client);
    return survey_probe_carried() != 0;
  }

 private:
  static void Perform(Ask ask, Point at = {});
  [[nodiscard]] static std::optional<std::array<std::int32_t, 6>> Window();
};

bool WebView::Attach(std::string_view caption) {
  const auto deadline = Clock::now() + kAppear;
  while (survey_probe_attach(caption.data(), caption.size()) == 0) {
    if (Clock::now() > deadline) {
      return false;
    }
    emscripten_sleep(kPollMs);
  }
  return true;
}

void WebView::Settle() {
  survey_probe_settle();
  while (survey_probe_settled() == 0) {
    emscripten_sleep(kPollMs);
  }
}

void WebView::Perform(Ask ask, Point at) {
  survey_probe_ask(static_cast<int>(ask), at.x, at.y);
  const auto deadline = Clock::now() + kAction;
  while (survey_probe_waiting() != 0) {
    if (Clock::now() > deadline) {
      std::fprintf(stderr, "the driver did not carry out action %d\n", static_cast<int>(ask));
      return;
    }
    emscripten_sleep(kPollMs);
  }
}

std::optional<std::array<std::int32_t, 6>> WebView::Window() {
  std::array<std::int32_t, 6> values{};
  if (survey_probe_window(values.data()) == 0) {
    return std::nullopt;
  }
  return values;
}

std::optional<gui::Bounds> WebView::WindowPlace() {
  const auto w = Window();
  if (!w) {
    return std::nullopt;
  }
  return gui::Bounds{(*w)[0], (*w)[1], (*w)[2], (*w)[3]};
}

std::optional<gui::Bounds> WebView::OuterRect() {
  const auto w = Window();
  if (!w) {
    return std::nullopt;
  }
  return gui::Bounds{(*w)[0], (*w)[1], (*w)[4], (*w)[5]};
}

std::optional<gui::Bounds> WebView::ControlRect(std::string_view name) {
  std::array<std::int32_t, 4> box{};
  if (survey_probe_control(name.data(), name.size(), box.data()) == 0) {
    return std::nullopt;
  }
  return gui::Bounds{box[0], box[1], box[2], box[3]};
}

std::optional<gui::Bounds> WebView::FirstShownPlace() {
  std::array<std::int32_t, 6> w{};
  if (survey_probe_first_window(w.data()) == 0) {
    return std::nullopt;
  }
  return gui::Bounds{w[0], w[1], w[2], w[3]};
}

std::optional<bool> WebView::Exposed(std::string_view name) {
  const int exposed = survey_probe_exposed(name.data(), name.size());
  return exposed < 0 ? std::nullopt : std::optional(exposed == 1);
}

std::optional<gui::Bounds> WebView::PlaceAtExposureChange(std::string_view name) {
  std::array<std::int32_t, 4> box{};
  if (survey_probe_exposure_changed_at(name.data(), name.size(), box.data()) == 0) {
    return std::nullopt;
  }
  return gui::Bounds{box[0], box[1], box[2], box[3]};
}

std::optional<ShownMessage> WebView::ReadMessage(const std::function<void()>& show) {
  show();
  Settle();
  std::array<char, 512> title{};
  std::array<char, 512> text{};
  if (survey_probe_message(title.data(), title.size(), text.data(), text.size()) == 0) {
    return std::nullopt;
  }
  return ShownMessage{title.data(), text.data()};
}

std::vector<std::string> WebView::StackingOrder() {
  const std::string text =
      Text([](char* buffer, std::size_t size) { return survey_probe_stacking(buffer, size); });
  std::vector<std::string> names;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    names.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
    from = end == std::string::npos ? text.size() : end + 1;
  }
  return names;
}

std::string WebView::ButtonAt(Point client) {
  return Text([&](char* buffer, std::size_t size) {
    return survey_probe_button_at(client.x, client.y, buffer, size);
  });
}

std::string WebView::Focused() {
  return Text([](char* buffer, std::size_t size) { return survey_probe_focused(buffer, size); });
}

}  // namespace

std::unique_ptr<NativeView> MakeNativeView(gui::Backend& /*backend*/) { return std::make_unique<WebView>(); }

}  // namespace contract

// A window on the page asks for no resource (its icons are the page's), and
// the probe must stay small enough for the page's own unpacker.
std::span<const gui::EmbeddedResource> gui::EmbeddedResources() { return {}; }
