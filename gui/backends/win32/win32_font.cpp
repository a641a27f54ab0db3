// Logical fonts, the fonts a window has made, and text measuring.
#include "gui/backends/win32/win32_font.h"

#include <algorithm>

#include "gui/backends/win32/win32_text.h"

namespace gui::win32 {

// Turns font descriptions into GDI fonts and measures text with them. FontCache::Get searches its
// entries for an equal description; on a miss ToLogFont overlays the description on the system
// message font, and the new handle goes into a UniqueFont, which deletes it when the entry dies.
// Measuring and squeezing share one device context, so each use selects its font and then puts the
// old one back.
UniqueFont& UniqueFont::operator=(UniqueFont&& other) noexcept {
  if (this != &other) {
    if (font_ != nullptr) {
      DeleteObject(font_);
    }
    font_ = other.Release();
  }
  return *this;
}

UniqueFont::~UniqueFont() {
  if (font_ != nullptr) {
    DeleteObject(font_);
  }
}

HFONT UniqueFont::Release() {
  HFONT font = font_;
  font_ = nullptr;
  return font;
}

namespace {

LOGFONTW ReadSystemMessageFont() {
  NONCLIENTMETRICSW metrics{};
  // The call checks this size and fails without it; the stock GUI font then stands in.
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0) != FALSE) {
    return metrics.lfMessageFont;
  }
  LOGFONTW font{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font);
  return font;
}

// Read once: under Wine every read is a walk through the registry, and
// every control with the default font asks for it.
const LOGFONTW& SystemMessageFont() {
  static const LOGFONTW font = ReadSystemMessageFont();
  return font;
}

// One device context for all measuring: under Wine each GetDC is a round
// trip to the server.
HDC MeasuringDC() {
  static HDC const dc = CreateCompatibleDC(nullptr);
  return dc;
}

BYTE PitchOf(FontPitch pitch) {
  switch (pitch) {
    case FontPitch::Variable:
      return VARIABLE_PITCH;
    case FontPitch::Fixed:
      return FIXED_PITCH;
    case FontPitch::Default:
      break;
  }
  return DEFAULT_PITCH;
}

BYTE QualityOf(FontQuality quality) {
  switch (quality) {
    case FontQuality::Draft:
      return DRAFT_QUALITY;
    case FontQuality::Proof:
      return PROOF_QUALITY;
    case FontQuality::NonAntialiased:
      return NONANTIALIASED_QUALITY;
    case FontQuality::Antialiased:
      return ANTIALIASED_QUALITY;
    case FontQuality::ClearType:
      return CLEARTYPE_QUALITY;
    case FontQuality::ClearTypeNatural:
      return CLEARTYPE_NATURAL_QUALITY;
    case FontQuality::Default:
      break;
  }
  return DEFAULT_QUALITY;
}

}  // namespace

LOGFONTW ToLogFont(const FontSpec& params) {
  LOGFONTW font = SystemMessageFont();
  if (params.IsSystemDefault()) {
    return font;
  }
  // Zero keeps the message font's height.
  if (params.height != 0) {
    font.lfHeight = params.height;
  }
  font.lfWidth = 0;
  // Clamped before the narrowing cast: 300 becomes 255, where the cast alone would wrap it to 44.
  font.lfCharSet = static_cast<BYTE>(std::clamp(params.charset, 0, 255));
  font.lfPitchAndFamily = PitchOf(params.pitch);
  font.lfQuality = QualityOf(params.quality);
  if (params.name) {
    const std::wstring face = Widen(*params.name);
    // Clears the message font's name, so that a shorter new one ends in a null; at most 31
    // characters are copied, which leaves the last place for it.
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), L'\0');
    std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1),
                std::begin(font.lfFaceName));
  }
  return font;
}

Extent MeasureText(HFONT font, const std::wstring& text) {
  HDC dc = MeasuringDC();
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metric{};
  GetTextMetricsW(dc, &metric);
  SIZE size{};
  // Empty text keeps width 0 but still gets the font's height.
  if (!text.empty()) {
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  }
  SelectObject(dc, old);
  return {size.cx, metric.tmHeight};
}

// A squeeze narrows the characters through lfWidth, a share of the face's
// own average width.
HFONT FontCache::Get(const FontSpec& params) {
  const auto found = std::ranges::find(fonts_, params, &Entry::params);
  if (found != fonts_.end()) {
    return found->font.Get();
  }
  LOGFONTW font = ToLogFont(params);
  if (params.squeeze != 1000) {
    FontSpec natural = params;
    natural.squeeze = 1000;
    HDC dc = MeasuringDC();
    // This recursion goes one level deep, since the natural description has squeeze 1000. It may
    // add an entry and move the vector's storage, but the handles stay valid.
    HGDIOBJ old = SelectObject(dc, Get(natural));
    TEXTMETRICW metric{};
    GetTextMetricsW(dc, &metric);
    SelectObject(dc, old);
    // An average width of 8 at squeeze 900 gives 7.2, rounded to 7. The floor of 1 matters because
    // GDI reads 0 as the natural width.
    font.lfWidth = std::max<LONG>(1, MulDiv(metric.tmAveCharWidth, params.squeeze, 1000));
  }
  fonts_.push_back({params, UniqueFont(CreateFontIndirectW(&font))});
  return fonts_.back().font.Get();
}

}  // namespace gui::win32
