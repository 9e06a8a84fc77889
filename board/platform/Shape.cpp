#include "Shape.h"

#include <sys/mman.h>

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <cstdint>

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

}  // namespace

void ApplySeeThroughShape(QWidget& window, QRgb key) {
  // Drawn afresh at full colour and in the window's own pixels, not taken
  // from the screen: the key grey is found at every screen depth, and the
  // shape, which the window takes in its own pixels, fits at every scale.
  // The shape in force is ignored, or what it cut away would stay away.
  QImage image = ScratchImage(window.size());
  image.setDevicePixelRatio(1.0);
  window.render(&image, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
  window.setMask(QBitmap::fromImage(image.createMaskFromColor(key, Qt::MaskInColor)));
}

}  // namespace kavrone
