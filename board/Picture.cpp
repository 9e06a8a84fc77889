/*
 * Loads SVG pictures from the program's resources, turns them into images at the size asked for,
 * and shows them in small mouse-sensitive widgets. A PictureControl asks its Picture for the
 * natural size, has DrawnRect fit that into the control, then draws what Picture::Rendered returns
 * for the result. Parsing waits until a size or an image is first needed, and the last image is
 * kept for repaints. Presses and releases are handed to the control's OnPress and OnRelease
 * callbacks.
 */
#include "Picture.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace kavrone {

// A file that does not open is no error here: the data stays empty, and the picture keeps
// fallbackSize and draws as transparent.
std::shared_ptr<Picture> Picture::Load(const QString& name, QSize fallbackSize) {
  QFile file(QStringLiteral(":/pictures/") + name);
  QByteArray data;
  if (file.open(QIODevice::ReadOnly)) data = file.readAll();
  return std::make_shared<Picture>(name, data, fallbackSize);
}

Picture::Picture(const QString& name, const QByteArray& svg, QSize fallbackSize)
    : name_(name), svg_(svg), natural_(fallbackSize) {}

Picture::~Picture() = default;

QSvgRenderer* Picture::Renderer() const {
  if (!parsed_) {
    // Set before the attempt, so broken data is parsed once and not again at every repaint;
    // natural_ then keeps the fallback size.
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
  Renderer();
  return natural_;
}

bool Picture::IsNull() const { return Renderer() == nullptr; }

// Holds one image, so the returned reference shows another size after the next call that asks for
// one. Pixels round up: 25 at a ratio of 1.5 is 37.5, so 38.
const QImage& Picture::Rendered(QSize size, qreal devicePixelRatio) const {
  const QSize pixels(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                     static_cast<int>(std::ceil(size.height() * devicePixelRatio)));
  if (cache_.size() == pixels && cache_.devicePixelRatio() == devicePixelRatio) return cache_;
  // The largest pictures come ready-made at the size they are drawn.
  const QString ready = QStringLiteral(":/pictures/prerendered/%1@%2x%3.png")
                            .arg(QString(name_).remove(QStringLiteral(".svg")))
                            .arg(pixels.width())
                            .arg(pixels.height());
  if (QFile::exists(ready)) {
    cache_ = QImage(ready).convertToFormat(QImage::Format_ARGB32_Premultiplied);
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
  // Set only after painting: until then the painter works in plain pixels, as the target rectangle
  // above does.
  cache_.setDevicePixelRatio(devicePixelRatio);
  return cache_;
}

// Proportional only shrinks: 316 by 192 in 257 by 145 first gives 257 by 156, which is too high,
// so the height becomes 145 and the width 238.
QRect DrawnRect(QSize natural, QSize control, DrawMode mode, bool centred) {
  int width = natural.width();
  int height = natural.height();
  const int cw = control.width();
  const int ch = control.height();
  if (mode == DrawMode::Stretch) {
    width = cw;
    height = ch;
  } else if (mode == DrawMode::Proportional && height > 0 && (width > cw || height > ch)) {
    const double aspect = static_cast<double>(width) / height;
    if (width > height) {
      width = cw;
      height = static_cast<int>(std::floor(cw / aspect));
      if (height > ch) {
        height = ch;
        width = static_cast<int>(std::floor(ch * aspect));
      }
    } else {
      height = ch;
      width = static_cast<int>(std::floor(ch * aspect));
      if (width > cw) {
        width = cw;
        height = static_cast<int>(std::floor(cw / aspect));
      }
    }
  }
  int x = 0;
  int y = 0;
  if (centred) {
    // Half the spare room, rounded down.
    x = static_cast<int>(std::floor((cw - width) / 2.0));
    // Spare room is negative for an oversized picture: -3 gives -2 here, where integer division
    // would give -1.
    y = static_cast<int>(std::floor((ch - height) / 2.0));
  }
  return QRect(x, y, width, height);
}

PictureControl::PictureControl(QWidget* parent, const QString& name, QRect geometry, DrawMode mode,
                               bool centred)
    : QWidget(parent), mode_(mode), centred_(centred) {
  setObjectName(name);
  setGeometry(geometry);
  setFocusPolicy(Qt::NoFocus);
}

void PictureControl::SetPicture(std::shared_ptr<Picture> picture) {
  picture_ = std::move(picture);
  update();
}

QRect PictureControl::Drawn() const {
  if (!picture_) return {};
  return DrawnRect(picture_->NaturalSize(), size(), mode_, centred_);
}

void PictureControl::paintEvent(QPaintEvent*) {
  if (!picture_) return;
  const QRect target = Drawn();
  QPainter painter(this);
  // Whatever falls outside the control is cut off by the widget's own clip.
  painter.drawImage(target.topLeft(), picture_->Rendered(target.size(), devicePixelRatioF()));
}

}  // namespace kavrone

namespace kavrone {

void PictureControl::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (OnPress) OnPress();
}

// A quick second press arrives as a double click: it is a press all the same.
void PictureControl::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void PictureControl::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (OnRelease) OnRelease();
}

}  // namespace kavrone
