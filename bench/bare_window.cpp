// A plain Qt window of the game's size with about the game's controls and
// nothing behind them: no rules, no sound, no built-in pictures. It is the
// yardstick for how fast a window of this kind can open, how much memory it
// needs and how little it does when left alone.

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>

namespace {

// A small filled or outlined rounded box, like a square or a figure.
class Box : public QWidget {
 public:
  Box(QWidget* parent, QRect geometry, QColor colour) : QWidget(parent), colour_(colour) {
    setGeometry(geometry);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(colour_);
    painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 2, 2);
  }

 private:
  QColor colour_;
};

// A picture drawn in code, so that nothing is loaded.
QPixmap DrawnPicture(QSize size, QColor colour) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(QPen(colour.darker(), 2));
  painter.drawEllipse(QRectF(QPointF(1, 1), QSizeF(size) - QSizeF(2, 2)));
  return pixmap;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication::setHighDpiScaleFactorRoundingPolicy(
      Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(11);
  QApplication::setFont(font);

  QWidget window;
  window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  window.setWindowTitle(QStringLiteral("bare window"));
  window.setFixedSize(751, 589);
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(128, 128, 128));
  window.setPalette(palette);
  window.setAutoFillBackground(true);

  // A card and a few pictures.
  auto* card = new QLabel(&window);
  card->setGeometry(8, 16, 737, 569);
  card->setPixmap(DrawnPicture({737, 569}, QColor(0, 124, 195)));
  const QRect pictureRects[] = {{16, 32, 257, 145}, {552, 112, 65, 273}, {264, 272, 129, 89}};
  for (const QRect& rect : pictureRects) {
    auto* label = new QLabel(&window);
    label->setGeometry(rect);
    label->setPixmap(DrawnPicture(rect.size(), QColor(230, 200, 40)));
  }

  // The board panel with its squares, figures, boxes and edits.
  auto* panel = new QWidget(&window);
  panel->setGeometry(80, 72, 513, 481);
  for (int i = 0; i < 80; ++i) {
    const int column = i % 16;
    const int row = i / 16;
    new Box(panel, QRect(20 + 30 * column, 120 + 40 * row, 25, 10),
            (i % 5) == 0 ? QColor(200, 40, 40) : QColor(0, 124, 195));
  }
  for (int i = 0; i < 16; ++i) {
    new Box(panel, QRect(20 + 30 * i, 60, 25, 33), QColor::fromHsv(90 * (i / 4), 200, 220));
  }
  const QPoint boxPlaces[] = {{88, 432}, {24, 144}, {312, 80}, {376, 368}};
  for (const QPoint& place : boxPlaces) {
    auto* box = new QCheckBox(QStringLiteral("Person"), panel);
    box->setGeometry(QRect(place, QSize(73, 17)));
    box->setTristate(true);
    box->setCheckState(Qt::Checked);
    auto* edit = new QLineEdit(panel);
    edit->setGeometry(place.x() + 16, place.y(), 65, 21);
  }

  // The controls down the right of the card.
  for (int i = 0; i < 2; ++i) {
    auto* slider = new QSlider(Qt::Vertical, &window);
    slider->setGeometry(568 + 16 * i, 112, 17, 145);
    slider->setRange(0, 200);
    slider->setValue(30 * (1 - i));
  }
  const QRect buttonRects[] = {
      {576, 48, 25, 25}, {608, 40, 25, 25}, {688, 384, 29, 21}, {688, 408, 29, 21},
      {688, 432, 29, 21}};
  for (const QRect& rect : buttonRects) {
    auto* button = new QPushButton(&window);
    button->setGeometry(rect);
    button->setIcon(QIcon(DrawnPicture({16, 16}, QColor(220, 60, 60))));
  }
  auto* newGame = new QPushButton(QStringLiteral("New game"), &window);
  newGame->setGeometry(544, 288, 129, 30);
  QObject::connect(newGame, &QPushButton::clicked, &app, &QApplication::quit);

  const QSize desktop = QGuiApplication::primaryScreen()->virtualSize();
  window.move(std::max(0, (desktop.width() - 751) / 2), std::max(0, (desktop.height() - 589) / 2));
  window.show();
  return app.exec();
}
