#include "Picture.h"

#include <dlfcn.h>

#include <QDirIterator>
#include <QIconEngine>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "HardEdge.h"
#include "ReleasePages.h"

namespace kavrone {
namespace {

// A length of the picture's root element in plain pixels; nothing for
// another unit.
std::optional<int> PlainPixels(QStringView text) {
  if (text.endsWith(QStringLiteral("px"))) text.chop(2);
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || value <= 0 || value != std::floor(value)) return std::nullopt;
  return static_cast<int>(value);
}

// The size a picture declares on its root element, read without parsing the
// whole picture: knowing where a picture goes needs no drawing.
std::optional<QSize> DeclaredSize(const QByteArray& svg) {
  QXmlStreamReader reader(svg);
  while (reader.readNext() != QXmlStreamReader::StartElement) {
    if (reader.atEnd()) return std::nullopt;
  }
  if (reader.name() != QStringLiteral("svg")) return std::nullopt;
  const auto width = PlainPixels(reader.attributes().value(QStringLiteral("width")));
  const auto height = PlainPixels(reader.attributes().value(QStringLiteral("height")));
  if (!width || !height) return std::nullopt;
  return QSize(*width, *height);
}

// A picture drawn ready at build time at exactly this size in pixels: its
// bare pixels lie in the program's image and are shown from there.
std::optional<QImage> ReadyPicture(const QString& name, QSize pixels) {
  const QResource ready(QStringLiteral(":/pictures/prerendered/%1@%2x%3.argb")
                            .arg(QString(name).remove(QStringLiteral(".svg")))
                            .arg(pixels.width())
                            .arg(pixels.height()));
  const qint64 bytes = 4LL * pixels.width() * pixels.height();
  if (!ready.isValid() || ready.compressionAlgorithm() != QResource::NoCompression ||
      ready.size() != bytes) {
    return std::nullopt;
  }
  const QImage inPlace(ready.data(), pixels.width(), pixels.height(), 4 * pixels.width(),
                       QImage::Format_ARGB32_Premultiplied);
  // Whole words are read in place; anywhere else they are copied first.
  if (reinterpret_cast<std::uintptr_t>(ready.data()) % alignof(std::uint32_t) != 0)
    return inPlace.copy();
  return inPlace;
}

}  // namespace

std::shared_ptr<Picture> Picture::Load(const QString& name, QSize fallbackSize) {
  // Stored uncompressed, and read in place from the program's image.
  const QResource resource(QStringLiteral(":/pictures/") + name);
  QByteArray data;
  if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
    data = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                   static_cast<qsizetype>(resource.size()));
  }
  return std::make_shared<Picture>(name, data, fallbackSize);
}

Picture::Picture(const QString& name, const QByteArray& svg, QSize fallbackSize)
    : name_(name), svg_(svg), natural_(fallbackSize) {}

Picture::~Picture() = default;

QSvgRenderer* Picture::Renderer() const {
  if (!parsed_) {
    parsed_ = true;
    if (!svg_.isEmpty()) {
      auto renderer = std::make_unique<QSvgRenderer>(svg_);
      if (renderer->isValid()) {
        natural_ = renderer->defaultSize();
        renderer_ = std::move(renderer);
      }
    }
  }
  return renderer_.get();
}

QSize Picture::NaturalSize() const {
  if (!parsed_) {
    // The size on the root element tells, if it is in plain pixels.
    if (!declared_) declared_ = DeclaredSize(svg_).value_or(QSize());
    if (declared_->isValid()) return *declared_;
  }
  Renderer();
  return natural_;
}

bool Picture::IsNull() const { return Renderer() == nullptr; }

const QImage& Picture::Rendered(QSize size, qreal devicePixelRatio) const {
  const QSize pixels(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                     static_cast<int>(std::ceil(size.height() * devicePixelRatio)));
  if (cache_.size() == pixels && cache_.devicePixelRatio() == devicePixelRatio) return cache_;
  // The pictures of the window come ready-made at the size they are drawn.
  if (auto ready = ReadyPicture(name_, pixels)) {
    cache_ = std::move(*ready);
    cache_.setDevicePixelRatio(devicePixelRatio);
    return cache_;
  }
  cache_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  cache_.fill(Qt::transparent);
  if (QSvgRenderer* renderer = Renderer()) {
    QPainter painter(&cache_);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer->render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
  }
  // As its ready copy was drawn at build time.
  if (const auto rim = EdgeColourOf(svg_)) HardenEdge(cache_, *rim);
  cache_.setDevicePixelRatio(devicePixelRatio);
  return cache_;
}

void ReleaseBuiltInData() {
  // Found first and let go after, as one stretch: looking a resource up
  // reads the resource tables, which lie beside the data, and the kernel
  // brings in the pages around every page it reads.
  const char* first = nullptr;
  const char* last = nullptr;
  for (const QString& root : {QStringLiteral(":/pictures"), QStringLiteral(":/sounds")}) {
    QDirIterator all(root, QDir::Files, QDirIterator::Subdirectories);
    while (all.hasNext()) {
      const QResource resource(all.next());
      const auto* data = reinterpret_cast<const char*>(resource.data());
      if (!data) continue;
      if (!first || data < first) first = data;
      if (!last || data + resource.size() > last) last = data + resource.size();
    }
  }
  if (!first || last <= first) return;
  // Only read-only data of the program's own file: both ends in one object.
  Dl_info start{};
  Dl_info end{};
  if (dladdr(first, &start) == 0 || dladdr(last - 1, &end) == 0 ||
      start.dli_fbase != end.dli_fbase) {
    return;
  }
  ReleasePages(std::string_view(first, static_cast<std::size_t>(last - first)));
}

namespace {

// An icon of pictures drawn ready at build time, each made into a pixmap
// only when asked for: the window system takes its copies once, and the
// icon holds none of its own.
class ReadyIconEngine : public QIconEngine {
 public:
  struct Entry {
    QString name;
    QSize size;
  };
  explicit ReadyIconEngine(QList<Entry> entries) : entries_(std::move(entries)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }

  // The smallest picture that covers `size`, or else the largest, scaled
  // down to fit when larger, never up. The entries go from small to large.
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    if (entries_.isEmpty()) return {};
    const Entry* best = &entries_.back();
    for (const Entry& e : entries_) {
      if (e.size.width() >= size.width() && e.size.height() >= size.height()) {
        best = &e;
        break;
      }
    }
    const auto ready = ReadyPicture(best->name, best->size);
    if (!ready) return {};
    QPixmap pixmap = QPixmap::fromImage(*ready);
    if (pixmap.width() > size.width() || pixmap.height() > size.height())
      pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return pixmap;
  }

  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return pixmap(size, mode, state).size();
  }

  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const Entry& e : entries_)
      if (ReadyPicture(e.name, e.size)) sizes.append(e.size);
    return sizes;
  }

  QIconEngine* clone() const override { return new ReadyIconEngine(entries_); }
  bool isNull() override { return availableSizes(QIcon::Normal, QIcon::Off).isEmpty(); }

 private:
  QList<Entry> entries_;
};

}  // namespace

QIcon GameIcon() {
  QList<ReadyIconEngine::Entry> entries;
  for (const int size : {16, 24, 32, 48, 64})
    entries.append({QStringLiteral("icon.svg"), {size, size}});
  entries.append({QStringLiteral("window_icon.svg"), {330, 249}});
  return QIcon(new ReadyIconEngine(std::move(entries)));
}

}  // namespace kavrone
