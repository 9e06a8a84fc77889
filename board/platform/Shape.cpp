#include "Shape.h"

#include <sys/mman.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QBitmap>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kavrone {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

struct Mapping {
  void* start;
  std::size_t length;
};

void Unmap(void* info) {
  const auto* mapping = static_cast<Mapping*>(info);
  munmap(mapping->start, mapping->length);
  delete mapping;
}

// A short-lived picture as big as the window, in memory taken in huge pages
// where the system allows them: the whole picture then comes in at one page
// fault instead of one for every 4 KiB, which on a virtual machine is most
// of what drawing it costs. Elsewhere it is plain memory.
QImage ScratchImage(QSize size) {
  const auto bytesPerLine = static_cast<std::size_t>(size.width()) * 4;
  const std::size_t bytes = bytesPerLine * static_cast<std::size_t>(size.height());
  const std::size_t length = (bytes + kHugePage - 1) / kHugePage * kHugePage + kHugePage;
  void* start = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (start == MAP_FAILED) return QImage(size, QImage::Format_RGB32);
  const auto address = reinterpret_cast<std::uintptr_t>(start);
  auto* aligned = reinterpret_cast<uchar*>((address + kHugePage - 1) / kHugePage * kHugePage);
  madvise(aligned, length - kHugePage, MADV_HUGEPAGE);
  return QImage(aligned, size.width(), size.height(), static_cast<qsizetype>(bytesPerLine),
                QImage::Format_RGB32, Unmap, new Mapping{start, length});
}

// The pixels of `image` that are not the key colour.
QRegion Drawn(const QImage& image, QRgb key) {
  return QRegion(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
}

// The window's own pixels that hold any drawn screen pixel: a pixel of the
// window at a scale above one covers several of the screen's, or parts of
// them, and is kept if any of them is drawn.
QRegion DrawnWindowPixels(const QImage& screen, QRgb key, qreal scale, QSize size) {
  QImage own(size, QImage::Format_RGB32);
  own.fill(key);
  const QRgb drawn = qRgb(0, 0, 0);
  for (int y = 0; y < screen.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
    const int top = static_cast<int>(std::floor(y / scale));
    const int bottom = std::min(size.height(), static_cast<int>(std::ceil((y + 1) / scale))) - 1;
    for (int x = 0; x < screen.width(); ++x) {
      if ((line[x] & 0xffffff) == (key & 0xffffff)) continue;
      const int left = static_cast<int>(std::floor(x / scale));
      const int right = std::min(size.width(), static_cast<int>(std::ceil((x + 1) / scale))) - 1;
      for (int oy = top; oy <= bottom; ++oy) {
        auto* ownLine = reinterpret_cast<QRgb*>(own.scanLine(oy));
        for (int ox = left; ox <= right; ++ox) ownLine[ox] = drawn;
      }
    }
  }
  return Drawn(own, key);
}

// Gives the window's X shape in the screen's own pixels: Qt takes a shape in
// the window's pixels, which at a scale above one leaves a seam of key grey
// along the card's edges or cuts into it.
void ShapeInScreenPixels(QWidget& window, const QRegion& shape) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection() || !window.testAttribute(Qt::WA_WState_Created)) return;
  xcb_connection_t* connection = x11->connection();
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shape_id);
  if (!extension || !extension->present) return;
  std::vector<xcb_rectangle_t> rectangles;
  rectangles.reserve(static_cast<std::size_t>(shape.rectCount()));
  for (const QRect& r : shape) {
    rectangles.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                          static_cast<std::uint16_t>(r.width()),
                          static_cast<std::uint16_t>(r.height())});
  }
  xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                       XCB_CLIP_ORDERING_UNSORTED, static_cast<xcb_window_t>(window.winId()), 0, 0,
                       static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
  xcb_flush(connection);
}

}  // namespace

void ApplySeeThroughShape(QWidget& window, QRgb key) {
  // Drawn afresh at full colour and at the screen's scale, not taken from
  // the screen: the key grey is found at every screen depth, and exactly
  // where the screen shows it. The shape in force is ignored, or what it
  // cut away would stay away.
  const qreal scale = window.devicePixelRatioF();
  const QSize pixels(static_cast<int>(std::lround(window.width() * scale)),
                     static_cast<int>(std::lround(window.height() * scale)));
  QImage image = ScratchImage(pixels);
  image.setDevicePixelRatio(scale);
  window.render(&image, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
  image.setDevicePixelRatio(1.0);
  if (scale == 1.0) {
    window.setMask(Drawn(image, key));
    return;
  }
  // Qt keeps the shape in the window's pixels, the screen's finer shape is
  // given to X itself; the window is made now, before it is first shown.
  window.setMask(DrawnWindowPixels(image, key, scale, window.size()));
  window.winId();
  ShapeInScreenPixels(window, Drawn(image, key));
}

}  // namespace kavrone
