// Logical fonts, face lookup and the lfWidth fit for substituted faces.
#include "gui/backends/win32/gdi_font.h"

#include <algorithm>

#include "gui/backends/win32/wide_text.h"

namespace gui::win32 {

// Deletes the font held so far before taking the other's, which is left null so that just one
// owner deletes it. The self check keeps a font from being deleted and then kept.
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

// The caller must delete the returned font or hand it to another owner; the destructor here then
// finds null.
HFONT UniqueFont::Release() {
  HFONT font = font_;
  font_ = nullptr;
  return font;
}

namespace {

// Falls back to the stock GUI font when the system call fails. That call needs cbSize set to know
// which version of the structure it fills.
LOGFONTW ReadSystemMessageFont() {
  NONCLIENTMETRICSW metrics{};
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
    // Leaves the switch for the return below, as a value outside the enumeration does.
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

// Called once per matching face; finding one is all we need.
int CALLBACK CountFace(const LOGFONTW* /*font*/, const TEXTMETRICW* /*metric*/, DWORD /*type*/,
                       LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;  // NOLINT(performance-no-int-to-ptr)
  // Zero stops the enumeration after the first match.
  return 0;
}

}  // namespace

// Starts from the system message font, so what is not set here, such as the weight, stays the
// system's. A height of 0 also keeps the system's height.
LOGFONTW ToLogFont(const FontSpec& params) {
  LOGFONTW font = SystemMessageFont();
  if (params.IsSystemDefault()) {
    return font;
  }
  if (params.height != 0) {
    font.lfHeight = params.height;
  }
  // Width 0 lets GDI choose the face's natural width for the height; CreateFittingFont sets
  // another where the text is too wide.
  font.lfWidth = 0;
  // The charset has to fit a byte: 300 becomes 255 and -1 becomes 0.
  font.lfCharSet = static_cast<BYTE>(std::clamp(params.charset, 0, 255));
  font.lfPitchAndFamily = PitchOf(params.pitch);
  font.lfQuality = QualityOf(params.quality);
  if (params.name != "default") {
    const std::wstring face = Widen(params.name);
    // Clears the whole field first, since the copy writes no terminator; a name longer than 31
    // characters is cut so that the last zero stays.
    std::fill(std::begin(font.lfFaceName), std::end(font.lfFaceName), L'\0');
    std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1),
                std::begin(font.lfFaceName));
  }
  return font;
}

bool IsFaceInstalled(const LOGFONTW& font) {
  LOGFONTW query{};
  // With this charset the enumeration looks at the face name under every charset, so the one the
  // font asks for does not hide an installed face.
  query.lfCharSet = DEFAULT_CHARSET;
  std::copy(std::begin(font.lfFaceName), std::end(font.lfFaceName), std::begin(query.lfFaceName));
  bool found = false;
  EnumFontFamiliesExW(MeasuringDC(), &query, &CountFace, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// An empty text has width 0 but still the height of a line. The previous font is selected back,
// because GDI should not delete a font that is still selected into a device context.
Extent MeasureText(HFONT font, const std::wstring& text) {
  HDC dc = MeasuringDC();
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRICW metric{};
  GetTextMetricsW(dc, &metric);
  SIZE size{};
  if (!text.empty()) {
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  }
  SelectObject(dc, old);
  return {size.cx, metric.tmHeight};
}

// Returns the natural font when it fits or when no width is known (0 or less). Beyond that check
// natural is greater than width and so above 0, which makes the division for the guess below
// valid.
UniqueFont CreateFittingFont(LOGFONTW font, const std::wstring& text, std::int32_t width) {
  UniqueFont plain(CreateFontIndirectW(&font));
  const std::int32_t natural = MeasureText(plain.Get(), text).width;
  if (width <= 0 || natural <= width) {
    return plain;
  }
  HDC dc = MeasuringDC();
  HGDIOBJ old = SelectObject(dc, plain.Get());
  TEXTMETRICW metric{};
  GetTextMetricsW(dc, &metric);
  SelectObject(dc, old);

  // Replaces out whether or not the new font fits, deleting the one it held. The LOGFONTW is this
  // function's own copy, so the caller's stays unchanged.
  const auto fits = [&](LONG char_width, UniqueFont& out) {
    font.lfWidth = char_width;
    out = UniqueFont(CreateFontIndirectW(&font));
    return MeasureText(out.Get(), text).width <= width;
  };
  // Widths scale roughly with lfWidth: start from the proportional guess,
  // then step to the widest that still fits.
  LONG guess = std::max<LONG>(1, metric.tmAveCharWidth * width / natural);
  UniqueFont best;
  // With an average character width of 8, a natural text width of 120 and room for 90, the guess
  // is 8 * 90 / 120, or 6. If 6 fits, 7 is tried next, otherwise 5.
  if (fits(guess, best)) {
    UniqueFont wider;
    // Stops at the first width that is too wide; that font stays in wider and is deleted with it,
    // while best keeps the last one that fitted.
    while (fits(guess + 1, wider)) {
      ++guess;
      best = std::move(wider);
    }
  } else {
    // Each try lowers guess and puts its font in best. At 1 the search ends, and that font is
    // returned even if the text is still too wide.
    while (guess > 1 && !fits(--guess, best)) {
    }
  }
  return best;
}

}  // namespace gui::win32
