#include "GameOverBox.h"

#include <QDialogButtonBox>
#include <QGraphicsEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace kavrone {
namespace {

// The title lettering's green, its deep blue edge and shadow.
const QColor kLetteringGreen(132, 195, 38);
const QColor kLetteringEdge(0, 40, 72);
const QColor kShadow(0, 50, 79, 115);
// The rim: the card's dark edge, the ribbon's gold, the card's light line.
const QColor kRimDark(0, 54, 88);
const QColor kRimGold(244, 198, 66);
const QColor kRimLight(127, 208, 250, 140);

// Letters edged in deep blue with a soft shadow below and right, as the
// card's title is drawn.
class LetteringEdge : public QGraphicsEffect {
 public:
  using QGraphicsEffect::QGraphicsEffect;

 protected:
  QRectF boundingRectFor(const QRectF& rect) const override { return rect.adjusted(-3, -3, 5, 5); }

  void draw(QPainter* painter) override {
    QPoint at;
    const QPixmap letters = sourcePixmap(Qt::DeviceCoordinates, &at, PadToEffectiveBoundingRect);
    if (letters.isNull()) return;
    const qreal ratio = painter->device()->devicePixelRatioF();
    const int reach = std::max(1, qRound(2 * ratio));
    // The letters' outline grown by `reach` pixels, in the edge colour.
    QImage edge(letters.size(), QImage::Format_ARGB32_Premultiplied);
    edge.fill(Qt::transparent);
    {
      QPainter grow(&edge);
      for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
          if (dx * dx + dy * dy <= reach * reach + 1) grow.drawPixmap(dx, dy, letters);
        }
      }
      grow.setCompositionMode(QPainter::CompositionMode_SourceIn);
      grow.fillRect(edge.rect(), kLetteringEdge);
    }
    QImage shadow = edge;
    {
      QPainter tint(&shadow);
      tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
      tint.fillRect(shadow.rect(), kShadow);
    }
    painter->save();
    painter->setWorldTransform(QTransform());
    const QPoint drop = QPoint(2, 2) * qRound(ratio);
    painter->drawImage(at + drop, shadow);
    painter->drawImage(at, edge);
    painter->drawPixmap(at, letters);
    painter->restore();
  }
};

}  // namespace

GameOverBox::GameOverBox(const QString& text, QWidget* parent)
    : QMessageBox(QMessageBox::Information, QStringLiteral("Information"), text, QMessageBox::Ok,
                  parent) {
  // No sign beside the words: they stand in the middle on their own.
  setIconPixmap(QPixmap());
  auto* grid = qobject_cast<QGridLayout*>(layout());
  auto* words = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (grid && words) {
    // The message box indents its words where a sign would stand.
    if (QLayoutItem* indent = grid->itemAtPosition(0, 0); indent && indent->spacerItem())
      indent->spacerItem()->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->setColumnStretch(grid->columnCount() - 1, 1);
    grid->setContentsMargins(22, 16, 22, 16);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(12);
    // Wide enough that a window manager shows the title whole: the box
    // sizes itself to its layout, so the width is held by a strut across it.
    grid->addItem(new QSpacerItem(kMinWidth - 44, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
    QFont lettering(QStringLiteral("DejaVu Serif"));
    lettering.setStretch(QFont::Condensed);
    lettering.setBold(true);
    lettering.setItalic(true);
    lettering.setPixelSize(30);
    words->setFont(lettering);
    words->setAlignment(Qt::AlignCenter);
    words->setContentsMargins(5, 2, 5, 4);
    QPalette palette = words->palette();
    palette.setColor(QPalette::WindowText, kLetteringGreen);
    words->setPalette(palette);
    words->setGraphicsEffect(new LetteringEdge(words));
  }
  if (auto* buttons = findChild<QDialogButtonBox*>()) buttons->setCenterButtons(true);
  if (QAbstractButton* ok = button(QMessageBox::Ok)) ok->setMinimumWidth(88);
}

void GameOverBox::paintEvent(QPaintEvent* event) {
  QMessageBox::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(kRimDark, 1));
  painter.drawRect(box);
  painter.setPen(QPen(kRimGold, 3));
  painter.drawRoundedRect(box.adjusted(3, 3, -3, -3), 4, 4);
  painter.setPen(QPen(kRimLight, 1));
  painter.drawRoundedRect(box.adjusted(6, 6, -6, -6), 3, 3);
}

}  // namespace kavrone
