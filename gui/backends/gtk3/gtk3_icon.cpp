// Reads the small images of the embedded .ico straight into pixbufs: they
// are uncompressed 32-bit bitmaps, so no image decoder has to be loaded
// before the first frame.
#include "gui/backends/gtk3/gtk3_icon.h"

#include <gtk/gtk.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace gui::gtk3 {

namespace {

std::uint32_t Read(std::string_view data, std::size_t at, std::size_t bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    value |= std::uint32_t{static_cast<unsigned char>(data[at + i])} << (8 * i);
  }
  return value;
}

// A bottom-up BGRA bitmap entry as a top-down RGBA pixbuf; nullptr for
// anything else (the PNG entry, other depths, a damaged entry).
GdkPixbuf* FromBitmap(std::string_view entry) {
  constexpr std::size_t kHeader = 40;
  if (entry.size() < kHeader || Read(entry, 0, 4) != kHeader || Read(entry, 14, 2) != 32 ||
      Read(entry, 16, 4) != 0) {
    return nullptr;
  }
  const std::uint32_t width = Read(entry, 4, 4);
  const std::uint32_t height = Read(entry, 8, 4) / 2;  // the mask's rows count too
  if (width == 0 || width > 256 || height != width ||
      entry.size() < kHeader + std::size_t{width} * height * 4) {
    return nullptr;
  }
  const auto side = static_cast<int>(width);
  GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, side, side);
  if (pixbuf == nullptr) {
    return nullptr;
  }
  guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
  const auto stride = static_cast<std::size_t>(gdk_pixbuf_get_rowstride(pixbuf));
  for (std::size_t y = 0; y < width; ++y) {
    const std::size_t source = kHeader + (width - 1 - y) * width * 4;
    guchar* row = pixels + y * stride;
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t at = source + x * 4;
      row[x * 4 + 0] = static_cast<guchar>(entry[at + 2]);
      row[x * 4 + 1] = static_cast<guchar>(entry[at + 1]);
      row[x * 4 + 2] = static_cast<guchar>(entry[at + 0]);
      row[x * 4 + 3] = static_cast<guchar>(entry[at + 3]);
    }
  }
  return pixbuf;
}

}  // namespace

void SetDefaultIcon(std::optional<std::string_view> ico) {
  if (!ico || ico->size() < 6 || Read(*ico, 0, 2) != 0 || Read(*ico, 2, 2) != 1) {
    return;
  }
  const std::size_t count = Read(*ico, 4, 2);
  GList* icons = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t directory = 6 + i * 16;
    if (directory + 16 > ico->size()) {
      break;
    }
    const std::size_t size = Read(*ico, directory + 8, 4);
    const std::size_t offset = Read(*ico, directory + 12, 4);
    // Window managers show 16 to 48 pixels; larger images only cost time.
    const std::uint32_t side = Read(*ico, directory, 1);
    if (side == 0 || side > 48 || offset > ico->size() || size > ico->size() - offset) {
      continue;
    }
    if (GdkPixbuf* pixbuf = FromBitmap(ico->substr(offset, size)); pixbuf != nullptr) {
      icons = g_list_append(icons, pixbuf);
    }
  }
  if (icons != nullptr) {
    gtk_window_set_default_icon_list(icons);
    g_list_free_full(icons, g_object_unref);
  }
}

}  // namespace gui::gtk3
