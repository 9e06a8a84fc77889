/*
 * Builds the game's one window and stands between the player and the rules. Input on the die, the
 * figures and the new game button goes to game_, which answers through the Table overrides: these
 * move, show and caption the controls, run the timers and play the cues. The constructor builds
 * the controls, then the timers, and only then lets FormCreate start a game, because the overrides
 * use the stored widget and timer pointers without testing most of them. Arrays count players,
 * figures, places and timers from 1. UpdateShape cuts the window's outline from what it currently
 * paints.
 */
#include "Unit1.h"

#include <QApplication>
#include <QBitmap>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QThread>
#include <QToolTip>
#include <algorithm>
#include <chrono>

#include "Accessibility.h"
#include "Geometry.h"

namespace kavrone {
namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Half a decibel a step; the bottom of a slider is silence.
QString LevelText(int position) {
  // Tested first, so the bottom never shows a number. Position 199 still reads -99.5 dB, and 30
  // reads -15.0 dB.
  if (position >= 200) return QStringLiteral("silent");
  return position == 0 ? QStringLiteral("full level")
                       : QStringLiteral("%1 dB").arg(-0.5 * position, 0, 'f', 1);
}

QRect PanelRect(Place place, QSize size) { return QRect(QPoint(place.x, place.y), size); }

// A picture button that shows only its glyph, centred or at the left edge.
class GlyphButton : public QPushButton {
 public:
  GlyphButton(QWidget* parent, const QString& name, QRect geometry, bool glyphLeft)
      : QPushButton(parent), glyphLeft_(glyphLeft) {
    setObjectName(name);
    setGeometry(geometry);
  }
  void SetGlyph(std::shared_ptr<Picture> glyph) {
    glyph_ = std::move(glyph);
    update();
  }

 protected:
  // The style draws only the bevel, since text and icon are cleared from the option; the glyph
  // goes on top at its natural size. An 18-pixel glyph in a 25-pixel button starts at (25 - 18) /
  // 2 = 3, or at 4 while the button is down.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    if (!glyph_) return;
    const QSize natural = glyph_->NaturalSize();
    const int x = glyphLeft_ ? 0 : (width() - natural.width()) / 2;
    const int y = (height() - natural.height()) / 2;
    const int shift = isDown() ? 1 : 0;
    painter.drawImage(QPoint(x + shift, y + shift),
                      glyph_->Rendered(natural, devicePixelRatioF()));
  }

 private:
  std::shared_ptr<Picture> glyph_;
  bool glyphLeft_;
};

// Which seat a square belongs to by colour: entry squares and every yard and
// home slot are filled in their owner's colour; other track squares are not.
int SquareOwner(std::int16_t code) {
  switch (code) {
    case 1: return 1;
    case 13: return 2;
    case 25: return 3;
    case 37: return 4;
    // A negative code carries its owner in the tens: -23 gives 23 / 10 = 2. A positive code not
    // listed above gives 0, no owner.
    default: return code < 0 ? -code / 10 : 0;
  }
}

// Indexed by player, or by place for the marks, with entry 0 as filler. CheckAClick compares
// object names with kBoxNames to find a box's edit, so a box must keep the name it is built with.
constexpr const char* kBoxNames[5] = {"", "CheckA", "CheckB", "CheckC", "CheckD"};
constexpr const char* kEditNames[5] = {"", "Edit1", "Edit2", "Edit3", "Edit4"};
constexpr Place kBoxPlaces[5] = {{}, {88, 432}, {24, 144}, {312, 80}, {376, 368}};
constexpr char kLetters[5] = {'\0', 'a', 'b', 'c', 'd'};
constexpr const char* kMarkNames[5] = {"", "ic", "ni", "san", "si"};

}  // namespace

// The code must be one that SquareOf has a place for, since the result is used without a test.
// colour_ is set only for an owned square, and paintEvent reads it only when filled_ is true.
Square::Square(QWidget* parent, std::int16_t code) : QWidget(parent), code_(code) {
  const int owner = SquareOwner(code);
  filled_ = owner != 0;
  if (filled_) colour_ = ToQColor(PlayerColour(owner));
  const Place place = *SquareOf(code);
  setGeometry(place.x, place.y, kSquareWidth, kSquareHeight);
  setFocusPolicy(Qt::NoFocus);
}

void Square::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(filled_ ? QBrush(colour_) : QBrush(Qt::NoBrush));
  // The half-pixel inset centres the one-pixel pen on whole pixels, so the outline stays sharp and
  // its right and bottom edges fall inside the widget.
  painter.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 1), 1, 1);
}

void Square::mousePressEvent(QMouseEvent* event) { event->accept(); }

// The order of the calls matters: handlers and the game use the controls and timers, so both are
// built before FormCreate runs, and the shape is taken last, from the finished picture.
TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFixedSize(751, 589);
  setWindowTitle(QString::fromUtf8(kWindowCaption));
  QPalette palette = this->palette();
  // The background is the key grey itself, so whatever no control paints over is cut away by
  // UpdateShape.
  palette.setColor(QPalette::Window, ToQColor(kKeyGrey));
  setPalette(palette);
  setAutoFillBackground(true);
  setWindowIcon(QIcon(QPixmap::fromImage(
      Picture::Load(QStringLiteral("window_icon.svg"), {330, 249})->Rendered({330, 249}, 1.0))));

  BuildControls();
  BuildTimers();
  NameControls(*this);
  // The sliders got their values before their handlers were connected, so the first descriptions
  // are written here.
  TrackBar1->setAccessibleDescription(LevelText(TrackBar1->value()));
  TrackBar2->setAccessibleDescription(LevelText(TrackBar2->value()));
  // Installed on the application rather than on the window, because the filter must see events
  // that go straight to the child controls.
  qApp->installEventFilter(this);
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) { sound_.SetMuted(state != Qt::ApplicationActive); });
  FormCreate();
  // Shaped before it is first shown: the grey never flashes on the desktop.
  UpdateShape();
}

// The override cursor belongs to the whole application, so a window destroyed while waiting has to
// take its own entry off the stack.
TForm1::~TForm1() {
  qApp->removeEventFilter(this);
  if (waitCursor_) QApplication::restoreOverrideCursor();
}

void TForm1::BuildControls() {
  // The hidden holders of the die faces and the blank die.
  static const QSize kFaceSizes[8] = {{},       {91, 64}, {82, 56}, {83, 57},
                                      {82, 58}, {78, 51}, {73, 53}, {91, 72}};
  // Holder 7 is the blank die: 7 % 7 is 0, so it loads die0.svg, while 1 to 6 load their own
  // number.
  for (int face = 1; face <= 7; ++face) {
    auto* holder = new PictureControl(this, QStringLiteral("Image%1").arg(face),
                                      QRect(640, 10, 100, 50), DrawMode::Natural);
    holder->SetPicture(Picture::Load(QStringLiteral("die%1.svg").arg(face % 7), kFaceSizes[face]));
    holder->hide();
    Image[static_cast<std::size_t>(face)] = holder;
  }

  // Later siblings lie above earlier ones, so creation order is stacking order. The board comes
  // first, Panel1 covers Button1, and the sliders come after Panel1 because its right edge, at 80
  // + 513 = 593, reaches under them.
  ImageP = new PictureControl(this, QStringLiteral("ImageP"), QRect(8, 16, 737, 569),
                              DrawMode::Natural);
  ImageP->SetPicture(Picture::Load(QStringLiteral("board.svg"), {742, 574}));
  Image8 = new PictureControl(this, QStringLiteral("Image8"), QRect(552, 112, 65, 273),
                              DrawMode::Proportional);
  Image8->SetPicture(Picture::Load(QStringLiteral("sliders.svg"), {165, 526}));
  kavrcz = new PictureControl(this, QStringLiteral("kavrcz"), QRect(16, 32, 257, 145),
                              DrawMode::Proportional);
  kavrcz->SetPicture(Picture::Load(QStringLiteral("title_cz.svg"), {316, 192}));
  kavruk = new PictureControl(this, QStringLiteral("kavruk"), QRect(8, 48, 329, 129),
                              DrawMode::Proportional);
  kavruk->SetPicture(Picture::Load(QStringLiteral("title_uk.svg"), {426, 182}));
  kavruk->hide();
  kavrfr = new PictureControl(this, QStringLiteral("kavrfr"), QRect(16, 32, 257, 145),
                              DrawMode::Proportional);
  kavrfr->SetPicture(Picture::Load(QStringLiteral("title_fr.svg"), {316, 183}));
  kavrfr->hide();

  Button1 = new FocusHolder(QStringLiteral("0"), this);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(384, 216, 41, 41);

  Panel1 = new QWidget(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setGeometry(80, 72, 513, 481);
  Panel1->setFocusPolicy(Qt::NoFocus);
  BuildPanel();

  auto makeSlider = [this](const QString& name, QRect geometry, int position) {
    auto* slider = new QSlider(Qt::Vertical, this);
    slider->setObjectName(name);
    slider->setGeometry(geometry);
    slider->setRange(0, 200);
    slider->setSingleStep(1);
    // With a page step of 0, the page keys and a click beside the thumb leave the level as it is.
    slider->setPageStep(0);
    slider->setTickPosition(QSlider::NoTicks);
    // The minimum at the top; the up arrow moves the thumb up.
    slider->setInvertedAppearance(true);
    slider->setInvertedControls(true);
    slider->setValue(position);
    return slider;
  };
  TrackBar1 = makeSlider(QStringLiteral("TrackBar1"), QRect(584, 112, 17, 145), 0);
  auto* minimise = new GlyphButton(this, QStringLiteral("BitBtn1"), QRect(576, 48, 25, 25), false);
  minimise->SetGlyph(Picture::Load(QStringLiteral("minimise.svg"), {25, 25}));
  BitBtn1 = minimise;
  auto* quit = new GlyphButton(this, QStringLiteral("BitBtn2"), QRect(608, 40, 25, 25), false);
  quit->SetGlyph(Picture::Load(QStringLiteral("quit.svg"), {18, 18}));
  BitBtn2 = quit;
  TrackBar2 = makeSlider(QStringLiteral("TrackBar2"), QRect(568, 112, 17, 145), 30);
  // Points at the three members so one loop can fill them. The flag comes from Language(i) but the
  // click from the fixed handlers below, so the enum must run Czech, French, English for each
  // picture to match its action.
  QPushButton** flags[3] = {&BitBtn3, &BitBtn4, &BitBtn5};
  for (int i = 0; i < 3; ++i) {
    auto* flag = new GlyphButton(this, QStringLiteral("BitBtn%1").arg(i + 3),
                                 QRect(688, 384 + 24 * i, 29, 21), true);
    flag->SetGlyph(Picture::Load(QString::fromUtf8(LanguageTexts(Language(i)).flagPicture),
                                 {24, 16}));
    *flags[i] = flag;
  }
  Button3 = new QPushButton(this);
  Button3->setObjectName(QStringLiteral("Button3"));
  Button3->setGeometry(544, 288, 129, 30);
  Button3->setText(QString::fromUtf8(LanguageTexts(Language::Czech).newGame));
  QFont serif(QStringLiteral("Liberation Serif"));
  serif.setPixelSize(13);
  serif.setBold(true);
  serif.setItalic(true);
  Button3->setFont(serif);
  QPalette buttonPalette = Button3->palette();
  buttonPalette.setColor(QPalette::ButtonText, QColor(0, 67, 106));
  Button3->setPalette(buttonPalette);
  Button3->setIcon(QIcon(QPixmap::fromImage(
      Picture::Load(QStringLiteral("newgame.svg"), {24, 24})->Rendered({24, 24}, 1.0))));
  Button3->setIconSize(QSize(24, 24));

  connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
  connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
  connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);
  connect(BitBtn5, &QPushButton::clicked, this, &TForm1::BitBtn5Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  // The release is connected as well as the change, so the end of a drag hands over the final
  // level once more, even if the value did not change then.
  connect(TrackBar1, &QSlider::valueChanged, this, &TForm1::TrackBar1Change);
  connect(TrackBar1, &QSlider::sliderReleased, this, &TForm1::TrackBar1Change);
  connect(TrackBar2, &QSlider::valueChanged, this, &TForm1::TrackBar2Change);
  connect(TrackBar2, &QSlider::sliderReleased, this, &TForm1::TrackBar2Change);

  // Tab order: the focus holder, the seat boxes and edits, then the controls
  // down the right of the card.
  QWidget* order[] = {Button1,   boxes_[1], boxes_[2], boxes_[3], boxes_[4], edits_[1],
                      edits_[2], edits_[3], edits_[4], TrackBar1, BitBtn1,   BitBtn2,
                      TrackBar2, BitBtn3,   BitBtn4,   BitBtn5,   Button3};
  // Each call links one neighbouring pair, so the pairs must be linked from first to last; 17
  // controls take 16 calls.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void TForm1::BuildPanel() {
  // From the bottom up: the place marks, the die, the turn marker, the
  // squares, the figures, the nobody picture, then the seat boxes and edits.
  for (int place = 4; place >= 1; --place) {
    auto* mark = new PictureControl(Panel1, QString::fromUtf8(kMarkNames[place]),
                                    QRect(0, 0, 65, 70), DrawMode::Natural);
    static const QSize kMarkSizes[5] = {{}, {43, 62}, {224, 223}, {224, 223}, {224, 222}};
    mark->SetPicture(Picture::Load(QStringLiteral("place%1.svg").arg(place), kMarkSizes[place]));
    mark->hide();
    PlaceMark[static_cast<std::size_t>(place)] = mark;
  }
  ImageK = new PictureControl(Panel1, QStringLiteral("ImageK"), QRect(184, 200, 129, 89),
                              DrawMode::Natural);
  ImageK->setCursor(Qt::PointingHandCursor);
  // Lets the die show its hint even while the window is not the active one.
  ImageK->setAttribute(Qt::WA_AlwaysShowToolTips);
  ImageK->OnPress = [this] { Button1MouseDown(); };
  ImageK->OnRelease = [this] { Button1MouseUp(); };
  ImageS = new PictureControl(Panel1, QStringLiteral("ImageS"),
                              PanelRect(TurnMarkerPlace(1), {137, 137}), DrawMode::Proportional);
  ImageS->SetPicture(Picture::Load(QStringLiteral("marker.svg"), {211, 211}));
  for (int i = 0; i < kSquareCount; ++i) Squares.push_back(new Square(Panel1, SquareCode(i)));

  // The figures, in the board's own creation order (b4 before b3).
  static const int kFigureOrder[16][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2},
                                          {2, 4}, {2, 3}, {3, 1}, {3, 2}, {3, 3}, {3, 4},
                                          {4, 1}, {4, 2}, {4, 3}, {4, 4}};
  for (const auto& [player, figure] : kFigureOrder) {
    const QString name = QStringLiteral("%1%2").arg(QChar(kLetters[player])).arg(figure);
    auto* picture = new PictureControl(Panel1, name, QRect(0, 0, 25, 33), DrawMode::Proportional,
                                       /*centred=*/true);
    picture->setCursor(Qt::PointingHandCursor);
    // The copies in the capture are needed because a structured binding cannot be captured by
    // plain name in C++17; they also outlive the loop.
    picture->OnRelease = [this, player = player, figure = figure] { FigureMouseUp(player, figure); };
    // Only figure 1 of a colour loads a file. Figures 2 to 4 stay without a picture until
    // FormCreate, which runs after all sixteen exist.
    if (figure == 1) {
      picture->SetPicture(Picture::Load(
          QStringLiteral("figure_%1.svg").arg(QChar(kLetters[player])), {34, 80}));
    }
    figures_[player][figure] = picture;
  }
  fig00 = new PictureControl(Panel1, QStringLiteral("fig00"), QRect(312, 384, 17, 25),
                             DrawMode::Stretch);
  // Stored as player 0, figure 0, so PlaceFigure can move it like any other figure. The rest of
  // row and column 0 stays null.
  figures_[0][0] = fig00;

  for (int player = 1; player <= 4; ++player) {
    auto* box = new QCheckBox(QString::fromUtf8(LanguageTexts(Language::Czech).human), Panel1);
    box->setObjectName(QString::fromUtf8(kBoxNames[player]));
    box->setGeometry(PanelRect(kBoxPlaces[player], {73, 17}));
    // Three states stand for three kinds of seat: checked is a human, partially checked the
    // computer, unchecked nobody. Clicks step from nobody to computer to human and round again.
    box->setTristate(true);
    box->setCheckState(Qt::Checked);
    boxes_[static_cast<std::size_t>(player)] = box;
  }
  QPalette editPalette;
  editPalette.setColor(QPalette::Base, ToQColor(kBoardBlue));
  for (int player = 1; player <= 4; ++player) {
    auto* edit = new QLineEdit(Panel1);
    edit->setObjectName(QString::fromUtf8(kEditNames[player]));
    const Place box = kBoxPlaces[player];
    // Starting 16 pixels to the right leaves the tick square free to click while the edit covers
    // the caption.
    edit->setGeometry(box.x + 16, box.y, 65, 21);
    edit->setPalette(editPalette);
    edits_[static_cast<std::size_t>(player)] = edit;
  }
  // Connected only now: building the boxes checked runs no handler.
  for (int player = 1; player <= 4; ++player) {
    QCheckBox* box = boxes_[static_cast<std::size_t>(player)];
    connect(box, &QCheckBox::stateChanged, this, [this, box] { CheckAClick(box); });
  }
}

// Slot 0 of timers_ stays null. None of the timers is single-shot, so once started each keeps
// firing until something stops it.
void TForm1::BuildTimers() {
  for (int id = Timer1; id <= Timer8; ++id) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer%1").arg(id));
    timer->setInterval(TimerInterval(id));
    // The die's roll and the passing of empty seats are shorter than a
    // coarse timer's slack.
    timer->setTimerType(TimerInterval(id) < 20 ? Qt::PreciseTimer : Qt::CoarseTimer);
    timers_[static_cast<std::size_t>(id)] = timer;
  }
  connect(timers_[1], &QTimer::timeout, this, [this] { game_.Timer1Timer(); });
  connect(timers_[2], &QTimer::timeout, this, [this] { game_.Timer2Timer(); });
  connect(timers_[3], &QTimer::timeout, this, [this] { game_.Timer3Timer(); });
  connect(timers_[4], &QTimer::timeout, this, [this] { game_.Timer4Timer(); });
  connect(timers_[5], &QTimer::timeout, this, [this] { game_.Timer5Timer(); });
  connect(timers_[6], &QTimer::timeout, this, [this] { game_.Timer6Timer(); });
  connect(timers_[7], &QTimer::timeout, this, &TForm1::Timer7Timer);
  connect(timers_[8], &QTimer::timeout, this, [this] { game_.Timer8Timer(); });
  // The music starts 300 ms after the window was built.
  timers_[7]->start();
}

// Runs once, after the controls and timers exist. The game starts before the language is set,
// while the Text members are still empty; ApplyLanguage then fills them and rewrites each seat
// caption.
void TForm1::FormCreate() {
  // One figure picture per colour; figures 2..4 show a copy of figure 1.
  for (int player = 1; player <= 4; ++player) {
    for (int figure = 2; figure <= 4; ++figure) {
      figures_[player][figure]->SetPicture(figures_[player][1]->GetPicture());
    }
  }
  Button3Click();
  BitBtn3Click();
  // Comes last because CheckAClick can give the focus to a name edit while the new game sets up
  // the seats.
  Button1->setFocus();
}

// Halves the room left over: a desktop of 1920 by 1080 gives (1920 - 751) / 2 = 584 and (1080 -
// 589) / 2 = 245. On a desktop smaller than the window the result stops at 0, so the top left
// corner stays in view. 751 and 589 must match the fixed size set in the constructor.
QPoint TForm1::CentredPlace(QSize virtualDesktop) {
  return QPoint(std::max(0, (virtualDesktop.width() - 751) / 2),
                std::max(0, (virtualDesktop.height() - 589) / 2));
}


// Call it after any change to what is painted outside the card. grab() renders the widgets without
// the window being on screen, which is why the constructor can use it before the first show.
void TForm1::UpdateShape() {
  // Every pixel of the key grey is see-through, whatever painted it, and
  // clicks on it reach the window behind.
  const QImage image = grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Only an exact match counts: a pixel at a smoothed edge, where a picture's colour is mixed with
  // the grey, stays part of the window.
  QBitmap mask = QBitmap::fromImage(
      image.createMaskFromColor(ToQColor(kKeyGrey).rgb(), Qt::MaskInColor));
  mask.setDevicePixelRatio(image.devicePixelRatio());
  setMask(mask);
}

// ---- Window commands -------------------------------------------------------

void TForm1::BitBtn1Click() { showMinimized(); }

// Only asks the event loop to end with code 0; the loop stops after this handler has returned to
// it.
void TForm1::BitBtn2Click() { QCoreApplication::exit(0); }

void TForm1::Button3Click() { game_.Button3Click(); }

void TForm1::BitBtn3Click() { ApplyLanguage(Language::Czech); }
void TForm1::BitBtn4Click() { ApplyLanguage(Language::French); }
void TForm1::BitBtn5Click() { ApplyLanguage(Language::English); }

// Switches the title, the lettering picture, the button and the seat captions together. The Text
// members are stored before RefreshKindCaptions, which reads them through KindText. A visible
// window is reshaped by a zero timer, after this call has returned to the event loop; in the
// constructor the window is still hidden, and the shape is taken there.
void TForm1::ApplyLanguage(Language language) {
  const LanguageSet& texts = LanguageTexts(language);
  language_ = language;
  setWindowTitle(QString::fromUtf8(texts.title));
  kavrcz->setVisible(language == Language::Czech);
  kavrfr->setVisible(language == Language::French);
  kavruk->setVisible(language == Language::English);
  Button3->setText(QString::fromUtf8(texts.newGame));
  TextHuman = QString::fromUtf8(texts.human);
  TextNobody = QString::fromUtf8(texts.nobody);
  TextComputer = QString::fromUtf8(texts.computer);
  TextGameOver = QString::fromUtf8(texts.gameOver);
  RefreshKindCaptions();
  Panel1->update();
  // The lettering reaches past the card in some languages.
  if (isVisible()) QTimer::singleShot(0, this, &TForm1::UpdateShape);
}

// ---- Seat boxes ------------------------------------------------------------

const QString& TForm1::KindText(const QCheckBox* box) const {
  // Uses the same mapping as BoxState and SetBoxState, so a change to one has to be made in all
  // three. The reference is to a member and shows the new text after a language change.
  switch (box->checkState()) {
    case Qt::Checked: return TextHuman;
    case Qt::PartiallyChecked: return TextComputer;
    default: return TextNobody;
  }
}

// Runs at every change of a box's state, whether by a click or by SetBoxState, but not when the
// state set is the one it already has. The caption follows the state even on a disabled box.
void TForm1::CheckAClick(QCheckBox* box) {
  box->setText(KindText(box));
  QLineEdit* edit = nullptr;
  for (int player = 1; player <= 4; ++player) {
    if (box->objectName() == QLatin1String(kBoxNames[player])) {
      edit = edits_[static_cast<std::size_t>(player)];
    }
  }
  // A disabled box (a finished seat) leaves its name edit as it is.
  if (!edit || !box->isEnabled()) return;
  if (box->checkState() == Qt::Checked) {
    edit->show();
    // Focus moves to the name at once, so a seat just turned human can be typed into; code that
    // wants the focus elsewhere must set it afterwards.
    edit->setFocus();
  } else {
    edit->hide();
  }
}

// Replaces whatever the captions hold, including text put there by SetBoxCaption.
void TForm1::RefreshKindCaptions() {
  for (int player = 1; player <= 4; ++player) {
    QCheckBox* box = boxes_[static_cast<std::size_t>(player)];
    box->setText(KindText(box));
  }
}

// ---- Sound -----------------------------------------------------------------

void TForm1::TrackBar1Change() {
  // The namespace is spelled out to reach the free function; the bare name would find this member,
  // which takes no arguments.
  kavrone::TrackBar1Change(sound_, TrackBar1->value());
  TrackBar1->setAccessibleDescription(LevelText(TrackBar1->value()));
}

void TForm1::TrackBar2Change() {
  kavrone::TrackBar2Change(sound_, TrackBar2->value());
  TrackBar2->setAccessibleDescription(LevelText(TrackBar2->value()));
}

void TForm1::Timer7Timer() {
  // The timer repeats, so without this stop the music cue would be started again at every
  // interval.
  timers_[7]->stop();
  sound_.PlayCue(hudba);
  // The slider took its starting position of 30 before it was connected, so this call is what
  // passes that position to the sound.
  TrackBar2Change();
}

// ---- The die and the figures -------------------------------------------------

void TForm1::Button1MouseDown() { game_.Button1MouseDown(); }
void TForm1::Button1MouseUp() { game_.Button1MouseUp(); }
void TForm1::FigureMouseUp(int player, int figure) { game_.MoveFigure(player, figure); }

// Gives null when the pointer is over another window, a dialog of this program included, or over
// no widget of the program at all.
QWidget* TForm1::ControlAt(QPoint global) const {
  QWidget* widget = QApplication::widgetAt(global);
  return widget && widget->window() == this ? widget : nullptr;
}

// Calls the callback directly and sends no mouse event. Targets that are not picture controls, or
// have no OnRelease, are passed over, so releasing over a square or a button does nothing.
void TForm1::RouteRelease(QWidget* target) {
  if (!target) return;
  if (auto* picture = dynamic_cast<PictureControl*>(target); picture && picture->OnRelease) {
    picture->OnRelease();
  }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // The filter sees the events of the whole program. Objects that are not widgets, and widgets of
  // other windows such as the game over box, go on untouched.
  if (!widget || widget->window() != this) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonRelease) {
    // A left press holds the mouse, so the control that took it gets the
    // release wherever the pointer is. A right or middle press holds
    // nothing: its release goes to the control under the pointer now.
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Returning true stops the event, so the control that took the press does not act on the
    // release as well. A left release falls through and is delivered as usual.
    if (mouse->button() != Qt::LeftButton) {
      RouteRelease(ControlAt(mouse->globalPosition().toPoint()));
      return true;
    }
  } else if (event->type() == QEvent::ToolTip && widget == ImageK) {
    auto* help = static_cast<QHelpEvent*>(event);
    // Shown by hand to limit it to 2500 ms; returning true keeps the widget from showing its own
    // hint after it.
    QToolTip::showText(help->globalPos(), ImageK->toolTip(), ImageK, QRect(), 2500);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---- Table -------------------------------------------------------------------

void TForm1::PlaceFigure(int player, int figure, std::int16_t code) {
  // A code without a place, or an index outside 0 to 4, changes nothing. Indexes are tested before
  // the array is read, and an empty slot, such as player 0 with figure 1, is skipped.
  const auto place = FigurePlaceOf(code);
  if (!place || player < 0 || player > 4 || figure < 0 || figure > 4) return;
  if (PictureControl* picture = figures_[player][figure]) {
    picture->move(place->x, place->y);
    picture->setAccessibleDescription(DescribePlace(code));
  }
}

void TForm1::ShowDieFace(int face) {
  // Any number outside 1 to 6 shows the blank die: 0 and 9 both become holder 7.
  const int holder = face >= 1 && face <= 6 ? face : 7;
  ImageK->SetPicture(Image[static_cast<std::size_t>(holder)]->GetPicture());
  ImageK->setAccessibleDescription(holder == 7 ? QStringLiteral("blank: press and hold to roll")
                                               : QStringLiteral("shows %1").arg(face));
}

// Paints at once instead of queueing as update() does; a Pause that follows would otherwise keep
// the old face on the screen until it ends.
void TForm1::RepaintDie() { ImageK->repaint(); }

// The caption goes to the focus holder, which paints nothing, and to the die's hint, so both carry
// the same words.
void TForm1::SetDieText(const std::string& text) {
  const QString caption = QString::fromStdString(text);
  Button1->setText(caption);
  ImageK->setToolTip(caption);
}

void TForm1::FocusDie() { Button1->setFocus(); }

PlayerKind TForm1::BoxState(int player) const {
  switch (PlayerBox(player)->checkState()) {
    case Qt::Checked: return PlayerKind::Human;
    case Qt::PartiallyChecked: return PlayerKind::Computer;
    default: return PlayerKind::Nobody;
  }
}

void TForm1::SetBoxState(int player, PlayerKind kind) {
  // Indexed by the numeric value of the kind, so the entries must keep the enum's order of nobody,
  // human, computer. A change made here also runs CheckAClick, which updates the caption and the
  // name edit.
  static constexpr Qt::CheckState kStates[3] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
  PlayerBox(player)->setCheckState(kStates[static_cast<int>(kind)]);
}

bool TForm1::BoxEnabled(int player) const { return PlayerBox(player)->isEnabled(); }
void TForm1::SetBoxEnabled(int player, bool enabled) { PlayerBox(player)->setEnabled(enabled); }
void TForm1::SetBoxCaption(int player, const std::string& caption) {
  PlayerBox(player)->setText(QString::fromStdString(caption));
}
void TForm1::RepaintBoxes() {
  for (int player = 1; player <= 4; ++player) PlayerBox(player)->update();
}

void TForm1::MoveTurnMarker(int player) {
  const Place place = TurnMarkerPlace(player);
  ImageS->move(place.x, place.y);
  ImageS->setAccessibleDescription(QStringLiteral("%1 is on turn").arg(PlayerName(player)));
}
void TForm1::ShowTurnMarker(bool shown) { ImageS->setVisible(shown); }

// Place and player are separate numbers: place, 1 to 4, picks the picture, and player picks the
// spot where it is put. Place 0 has no mark behind it and must not be passed.
void TForm1::ShowPlaceMark(int place, int player) {
  PictureControl* mark = PlaceMark[static_cast<std::size_t>(place)];
  const Place at = PlaceMarkPlace(player);
  mark->move(at.x, at.y);
  mark->setAccessibleDescription(PlayerName(player));
  mark->show();
}
void TForm1::HidePlaceMarks() {
  for (int place = 1; place <= 4; ++place) PlaceMark[static_cast<std::size_t>(place)]->hide();
}

void TForm1::SetWaitCursor(bool wait) {
  // Override cursors stack up, so two sets would need two restores. This test keeps at most one
  // entry from this window, and a restore without a set does nothing.
  if (wait == waitCursor_) return;
  waitCursor_ = wait;
  if (wait) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

// The number must be 1 to 8, as slot 0 holds no timer. Stopping a timer that is not running has no
// effect.
void TForm1::SetTimer(int timer, bool enabled) {
  QTimer* t = TimerOf(timer);
  if (!enabled) {
    t->stop();
  } else if (!t->isActive()) {
    // Enabling an enabled timer does not restart its interval.
    t->start();
  }
}

bool TForm1::TimerEnabled(int timer) const { return TimerOf(timer)->isActive(); }

// The argument must not be negative: the cast would turn it into an extremely long sleep. Changes
// that must be visible during the pause have to be painted beforehand, as RepaintDie does.
void TForm1::Pause(int ms) {
  // Holds the whole window: nothing is drawn, no input and no timer is
  // handled meanwhile; the sound plays on in its own thread.
  QThread::msleep(static_cast<unsigned long>(ms));
}

void TForm1::ShowGameOver() {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), TextGameOver,
                  QMessageBox::Ok, this);
  // Returns only when the box is closed, but runs its own event loop meanwhile, so timers left
  // running still fire and can call the game before this returns.
  box.exec();
}

void TForm1::PlayCue(int cue) { sound_.PlayCue(cue); }

// Until this is called the generator runs from its default seed and gives the same sequence at
// every start.
void TForm1::ReseedRandom() {
  random_.seed(static_cast<std::mt19937::result_type>(
      std::chrono::steady_clock::now().time_since_epoch().count()));
}

// Both ends are included, so 1 and 6 give any of six values. low must not be greater than high.
int TForm1::RandomInt(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

}  // namespace kavrone
