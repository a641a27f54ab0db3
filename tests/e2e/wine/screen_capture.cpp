// Screen capture with BitBlt from the screen DC.
#include "screen_capture.h"

#include <algorithm>
#include <cstdio>

namespace e2e {

// An empty or inverted rectangle leaves a 0 by 0 capture without a pixel buffer; ForEachRow then
// visits no rows, so both ink counts are 0.
Capture::Capture(const RECT& screen)
    : width_(screen.right - screen.left), height_(screen.bottom - screen.top) {
  if (width_ <= 0 || height_ <= 0) {
    width_ = height_ = 0;
    return;
  }
  bgrx_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4U);
  HDC screen_dc = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen_dc);
  HBITMAP bitmap = CreateCompatibleBitmap(screen_dc, width_, height_);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width_, height_, screen_dc, screen.left, screen.top, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a device context, so the old one goes
  // back first.
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width_;
  // A negative height asks for top-down rows, which the y * width + x indexing in Dark and SaveBmp
  // relies on.
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height_), bgrx_.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen_dc);
}

bool Capture::SaveBmp(const std::wstring& path) const {
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (file == nullptr) {
    return false;
  }
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16.
  const auto row = static_cast<std::uint32_t>((width_ * 3 + 3) / 4 * 4);
  const auto image = row * static_cast<std::uint32_t>(height_);
  const auto put16 = [&](std::uint32_t v) {
    std::fputc(static_cast<int>(v & 0xFFU), file);
    std::fputc(static_cast<int>((v >> 8U) & 0xFFU), file);
  };
  const auto put32 = [&](std::uint32_t v) {
    put16(v & 0xFFFFU);
    put16(v >> 16U);
  };
  // BITMAPFILEHEADER then BITMAPINFOHEADER, bottom-up rows.
  put16(0x4D42U);
  // The two headers take 14 + 40 = 54 bytes, which is also the offset of the pixels written below.
  put32(54U + image);
  put32(0U);
  put32(54U);
  put32(40U);
  put32(static_cast<std::uint32_t>(width_));
  put32(static_cast<std::uint32_t>(height_));
  put16(1U);
  put16(24U);
  for (int i = 0; i < 6; ++i) {
    put32(0U);
  }
  for (int y = height_ - 1; y >= 0; --y) {
    for (int x = 0; x < width_; ++x) {
      const std::size_t at =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4U;
      // The captured bytes are already in the BMP order blue, green, red; the fourth is dropped.
      std::fwrite(&bgrx_[at], 1, 3, file);
    }
    for (auto pad = static_cast<std::uint32_t>(width_ * 3); pad < row; ++pad) {
      std::fputc(0, file);
    }
  }
  return std::fclose(file) == 0;
}

// Does no bounds check: callers pass coordinates that ForEachRow has clipped to the capture.
bool Capture::Dark(int x, int y) const {
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4U;
  // Weights blue, green and red 1:6:3, so pure red gives 76 and counts as dark, while pure green
  // gives 153 and does not.
  const int luma = (bgrx_[at] + 6 * bgrx_[at + 1] + 3 * bgrx_[at + 2]) / 10;
  return luma < 96;
}

int Capture::InkIn(const RECT& area) const {
  int ink = 0;
  ForEachRow(area, [&](int y, int left, int right) {
    for (int x = left; x < right; ++x) {
      ink += Dark(x, y) ? 1 : 0;
    }
  });
  return ink;
}

int Capture::InkRows(const RECT& area) const {
  int rows = 0;
  ForEachRow(area, [&](int y, int left, int right) {
    for (int x = left; x < right; ++x) {
      if (Dark(x, y)) {
        ++rows;
        // Leaves only the lambda, so a row counts once and the scan goes on with the next.
        return;
      }
    }
  });
  return rows;
}

}  // namespace e2e
