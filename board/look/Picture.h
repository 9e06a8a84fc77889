#pragma once

#include <QByteArray>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QSvgRenderer;

namespace kavrone {

// A built-in vector picture with its natural size in pixels, rendered on
// demand at any size and cached at the last size asked for.
class Picture {
 public:
  // Loads ":/pictures/<name>"; a missing picture draws a plain stand-in of
  // the given natural size.
  static std::shared_ptr<Picture> Load(const QString& name, QSize fallbackSize = {16, 16});
  Picture(const QString& name, const QByteArray& svg, QSize fallbackSize);
  ~Picture();

  QSize NaturalSize() const;
  bool IsNull() const;
  // The picture rendered into `size` device-independent pixels at the given
  // device pixel ratio.
  const QImage& Rendered(QSize size, qreal devicePixelRatio) const;

 private:
  // Parsed only when first needed: a hidden picture costs nothing at start.
  QSvgRenderer* Renderer() const;

  QString name_;
  QByteArray svg_;
  mutable std::unique_ptr<QSvgRenderer> renderer_;
  mutable bool parsed_ = false;
  // The root element's size once looked at; invalid unless in plain pixels.
  mutable std::optional<QSize> declared_;
  mutable QSize natural_;
  mutable QImage cache_;
};

// Hands back the memory pages of everything built into the program: the
// pictures drawn ready at build time, the vector pictures and the sounds.
// Once the window's first picture is on the screen they are needed only
// when part of it is drawn anew or a sound is loaded, and then read again
// from the program file.
void ReleaseBuiltInData();

// The window's icon: the game's icon at the task bar's sizes (16 to 64
// pixels) and the window picture at its own size, for where one is shown
// large. All drawn ready at build time.
QIcon GameIcon();

}  // namespace kavrone
