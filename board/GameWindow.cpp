/*
 * Builds the game's window with its card, board, figures, seats and side controls, and connects
 * them to the rules and the sound. The constructor makes the controls first, then the table that
 * works on them, the game on that table, and the grip, language switch and accessible board on
 * top; Wire follows because its handlers use these objects. Clicks go to the grip, the game or the
 * language switch, while timed steps come back from the table through RunStep. Start has to run
 * after construction and before the window is shown.
 */
#include "GameWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>

#include "AccessibleBoard.h"
#include "FixedPlace.h"
#include "Geometry.h"
#include "Shape.h"

namespace kavrone {
namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

QRect BoardRect(Place place, QSize size) { return QRect(QPoint(place.x, place.y), size); }

// The lettering reaches past the card in some languages: the see-through
// shape follows it, once the switch has been drawn.
class ShapeFollowsLanguage : public TableEvents {
 public:
  explicit ShapeFollowsLanguage(GameWindow& window) : window_(window) {}
  void LanguageChosen(Language) override {
    // The zero timer lets the new lettering be drawn before the shape is taken, and having the
    // window as its context drops the call if the window dies first. A hidden window is skipped;
    // Start shapes it itself.
    if (window_.isVisible()) QTimer::singleShot(0, &window_, [this] { window_.UpdateShape(); });
  }

 private:
  GameWindow& window_;
};

// Slot 0 is unused, as players count from 1. The names go into object names such as greenFigure3,
// the letters into picture names: player 3 loads figure_c.svg.
constexpr const char* kColourNames[5] = {"", "red", "green", "yellow", "blue"};
constexpr char kFigureLetters[5] = {'\0', 'a', 'b', 'c', 'd'};

}  // namespace

GameWindow::GameWindow(Sound& sound, QWidget* parent) : QWidget(parent), sound_(sound) {
  setObjectName(QStringLiteral("gameWindow"));
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  setFixedSize(751, 589);
  setWindowTitle(QString::fromUtf8(kWindowCaption));
  QPalette palette = this->palette();
  // UpdateShape passes this same grey as the see-through colour, so the two have to stay equal.
  palette.setColor(QPalette::Window, ToQColor(kKeyGrey));
  setPalette(palette);
  setAutoFillBackground(true);

  // The card stays where the game puts it; no window manager moves it.
  new FixedPlace(this);

  controls_.window = this;
  BuildControls();
  // Each object takes references to ones made before it, and the header declares these members in
  // the same order, so they are destroyed the other way round. BuildControls has to come first: it
  // sets seats_, which is dereferenced here.
  table_ = std::make_unique<WindowTable>(controls_, *seats_, sound_, events_);
  game_ = std::make_unique<Game>(*table_);
  grip_ = std::make_unique<DieGrip>(*game_);
  languages_ = std::make_unique<LanguageSwitch>(controls_, *seats_, *table_, events_);
  router_ = new InputRouter(this, controls_.die);
  accessible_ = std::make_unique<AccessibleBoard>(controls_, *game_, *seats_);
  events_.Add(*accessible_);
  shapeKeeper_ = std::make_unique<ShapeFollowsLanguage>(*this);
  events_.Add(*shapeKeeper_);
  Wire();
  // The music starts 300 ms after the window was built.
  table_->Arm(TimedStep::StartMusic);
}

// After this body the members are destroyed, and the child widgets only after them, in QWidget's
// destructor, so the widgets outlive the objects that refer to them.
GameWindow::~GameWindow() {
  // The listeners go before the table that tells them.
  events_.Remove(*accessible_);
  events_.Remove(*shapeKeeper_);
}

void GameWindow::BuildControls() {
  // The hidden holders of the blank die and the faces.
  static const QSize kFaceSizes[7] = {{91, 72}, {91, 64}, {82, 56}, {83, 57},
                                      {82, 58}, {78, 51}, {73, 53}};
  for (int face = 1; face <= 7; ++face) {
    // Faces 1 to 6 keep their number and 7 becomes 0, so the blank die is made last but lands in
    // slot 0 and takes the first size in the table.
    const int shown = face % 7;  // the blank die comes last
    auto* holder = new PictureControl(
        this, shown == 0 ? QStringLiteral("blankDie") : QStringLiteral("dieFace%1").arg(shown),
        QRect(640, 10, 100, 50), DrawMode::Natural);
    holder->SetPicture(Picture::Load(QStringLiteral("die%1.svg").arg(shown),
                                     kFaceSizes[static_cast<std::size_t>(shown)]));
    holder->hide();
    controls_.dieFaces[static_cast<std::size_t>(shown)] = holder;
  }

  controls_.card =
      new PictureControl(this, QStringLiteral("card"), QRect(8, 16, 737, 569), DrawMode::Natural);
  controls_.card->SetPicture(Picture::Load(QStringLiteral("board.svg"), {742, 574}));
  controls_.sliderScale = new PictureControl(this, QStringLiteral("sliderScale"),
                                             QRect(552, 112, 65, 273), DrawMode::Proportional);
  controls_.sliderScale->SetPicture(Picture::Load(QStringLiteral("sliders.svg"), {165, 526}));
  struct Title {
    Language language;
    const char* name;
    QRect geometry;
    QSize natural;
  };
  // Made in the board's order: Czech, English, French.
  const Title titles[3] = {
      {Language::Czech, "titleCzech", {16, 32, 257, 145}, {316, 192}},
      {Language::English, "titleEnglish", {8, 48, 329, 129}, {426, 182}},
      {Language::French, "titleFrench", {16, 32, 257, 145}, {316, 183}},
  };
  for (const Title& title : titles) {
    auto* picture = new PictureControl(this, QString::fromUtf8(title.name), title.geometry,
                                       DrawMode::Proportional);
    picture->SetPicture(Picture::Load(QString::fromUtf8(LanguageTexts(title.language).titlePicture),
                                      title.natural));
    // Only the Czech title starts visible, matching the starting language. The pictures are stored
    // by language value, not by the order they are made in.
    picture->setVisible(title.language == Language::Czech);
    controls_.titles[static_cast<std::size_t>(title.language)] = picture;
  }

  controls_.focusHolder = new FocusHolder(QStringLiteral("0"), this);
  controls_.focusHolder->setObjectName(QStringLiteral("dieFocusHolder"));
  controls_.focusHolder->setGeometry(384, 216, 41, 41);

  controls_.board = new QWidget(this);
  controls_.board->setObjectName(QStringLiteral("board"));
  controls_.board->setGeometry(80, 72, 513, 481);
  controls_.board->setFocusPolicy(Qt::NoFocus);
  // Qt stacks a later sibling on top, so the board comes after the card and before the side
  // controls. It covers x 80 to 592, and the music slider at x 568 to 584 would lie beneath it if
  // made earlier. The call also fills the seat boxes and edits that the tab order needs.
  BuildBoard();

  controls_.effectsSlider =
      new VolumeSlider(this, QStringLiteral("effectsSlider"), QRect(584, 112, 17, 145), 0);
  auto* minimise =
      new GlyphButton(this, QStringLiteral("minimiseButton"), QRect(576, 48, 25, 25), false);
  minimise->SetGlyph(Picture::Load(QStringLiteral("minimise.svg"), {25, 25}));
  controls_.minimiseButton = minimise;
  auto* quit = new GlyphButton(this, QStringLiteral("quitButton"), QRect(608, 40, 25, 25), false);
  quit->SetGlyph(Picture::Load(QStringLiteral("quit.svg"), {18, 18}));
  controls_.quitButton = quit;
  controls_.musicSlider =
      new VolumeSlider(this, QStringLiteral("musicSlider"), QRect(568, 112, 17, 145), 30);
  static const char* const kFlagNames[3] = {"czechFlag", "frenchFlag", "englishFlag"};
  // The index is also the Language value, here and in Wire, so the names have to follow the enum's
  // order. The flags start at y 384, 408 and 432, leaving 3 pixels between them.
  for (int i = 0; i < 3; ++i) {
    auto* flag = new GlyphButton(this, QString::fromUtf8(kFlagNames[i]),
                                 QRect(688, 384 + 24 * i, 29, 21), true);
    flag->SetGlyph(
        Picture::Load(QString::fromUtf8(LanguageTexts(Language(i)).flagPicture), {24, 16}));
    controls_.flags[static_cast<std::size_t>(i)] = flag;
  }
  auto* newGame = new GameButton(this);
  newGame->setObjectName(QStringLiteral("newGameButton"));
  newGame->setGeometry(544, 288, 129, 30);
  newGame->setText(QString::fromUtf8(LanguageTexts(Language::Czech).newGame));
  QFont serif(QStringLiteral("Liberation Serif"));
  // A size in pixels keeps the label fitting the fixed button height whatever the screen's
  // resolution.
  serif.setPixelSize(13);
  serif.setBold(true);
  serif.setItalic(true);
  newGame->setFont(serif);
  newGame->setIcon(QIcon(QPixmap::fromImage(
      Picture::Load(QStringLiteral("newgame.svg"), {24, 24})->Rendered({24, 24}, 1.0))));
  newGame->setIconSize(QSize(24, 24));
  controls_.newGameButton = newGame;

  // Tab order: the focus holder, the seat boxes and edits, then the controls
  // down the right of the card.
  const BoardControls& c = controls_;
  QWidget* order[] = {c.focusHolder,  c.seatBoxes[1],  c.seatBoxes[2],   c.seatBoxes[3],
                      c.seatBoxes[4], c.nameEdits[1],  c.nameEdits[2],   c.nameEdits[3],
                      c.nameEdits[4], c.effectsSlider, c.minimiseButton, c.quitButton,
                      c.musicSlider,  c.flags[0],      c.flags[1],       c.flags[2],
                      c.newGameButton};
  // Each call links one neighbouring pair, and the pairs have to be set in order to form a chain.
  // The bound i + 1 keeps the second index in range: 17 controls make 16 pairs.
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void GameWindow::BuildBoard() {
  QWidget* board = controls_.board;
  // From the bottom up: the place marks, the die, the turn marker, the
  // squares, the figures, the nobody picture, then the seat boxes and edits.
  static const QSize kMarkSizes[5] = {{}, {43, 62}, {224, 223}, {224, 223}, {224, 222}};
  // Counting down puts the mark for place 1 above the others, since it is made last.
  for (int place = 4; place >= 1; --place) {
    auto* mark = new PictureControl(board, QStringLiteral("placeMark%1").arg(place),
                                    QRect(0, 0, 65, 70), DrawMode::Natural);
    mark->SetPicture(Picture::Load(QStringLiteral("place%1.svg").arg(place),
                                   kMarkSizes[static_cast<std::size_t>(place)]));
    mark->hide();
    controls_.placeMarks[static_cast<std::size_t>(place)] = mark;
  }
  controls_.die =
      new PictureControl(board, QStringLiteral("die"), QRect(184, 200, 129, 89), DrawMode::Natural);
  controls_.die->setCursor(Qt::PointingHandCursor);
  // Shows the die's tool tip even while the window is inactive.
  controls_.die->setAttribute(Qt::WA_AlwaysShowToolTips);
  controls_.turnMarker =
      new PictureControl(board, QStringLiteral("turnMarker"),
                         BoardRect(TurnMarkerPlace(1), {137, 137}), DrawMode::Proportional);
  controls_.turnMarker->SetPicture(Picture::Load(QStringLiteral("marker.svg"), {211, 211}));
  // Pushed in index order, so squares[i] is the square with the code SquareCode(i).
  for (int i = 0; i < kSquareCount; ++i)
    controls_.squares.push_back(new Square(board, SquareCode(i)));

  // The figures, in the board's own creation order (the second seat's fourth
  // before its third). Figures 2..4 show the picture of figure 1.
  static const int kFigureOrder[16][2] = {{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2},
                                          {2, 4}, {2, 3}, {3, 1}, {3, 2}, {3, 3}, {3, 4},
                                          {4, 1}, {4, 2}, {4, 3}, {4, 4}};
  // Figures are stored by player and number, so this order affects only the stacking: the second
  // seat's third figure lies above its fourth.
  for (const auto& [player, figure] : kFigureOrder) {
    auto* picture = new PictureControl(
        board, QStringLiteral("%1Figure%2").arg(QLatin1String(kColourNames[player])).arg(figure),
        QRect(0, 0, 25, 33), DrawMode::Proportional, /*centred=*/true);
    picture->setCursor(Qt::PointingHandCursor);
    controls_.figures[player][figure] = picture;
  }
  for (int player = 1; player <= 4; ++player) {
    // Loaded once per player and shared by the four figures.
    auto figurePicture =
        Picture::Load(QStringLiteral("figure_%1.svg").arg(QChar(kFigureLetters[player])), {34, 80});
    for (int figure = 1; figure <= 4; ++figure) {
      controls_.figures[player][figure]->SetPicture(figurePicture);
    }
  }
  // Slot [0][0] lies outside the players and figures 1 to 4, so the loops over them pass it by: it
  // gets no seat picture and no release handler.
  controls_.figures[0][0] = new PictureControl(board, QStringLiteral("nobodyFigure"),
                                               QRect(312, 384, 17, 25), DrawMode::Stretch);

  seats_ = new SeatBoxes(board);
  for (int player = 1; player <= 4; ++player) {
    controls_.seatBoxes[static_cast<std::size_t>(player)] = seats_->Box(player);
    controls_.nameEdits[static_cast<std::size_t>(player)] = seats_->NameEdit(player);
  }
}

void GameWindow::Wire() {
  const BoardControls& c = controls_;
  connect(c.minimiseButton, &QPushButton::clicked, this, &QWidget::showMinimized);
  // Ends the event loop directly with code 0, without sending the window a close event.
  connect(c.quitButton, &QPushButton::clicked, this, [] { QCoreApplication::exit(0); });
  for (std::size_t i = 0; i < c.flags.size(); ++i) {
    connect(c.flags[i], &QPushButton::clicked, this,
            [this, i] { languages_->Choose(static_cast<Language>(i)); });
  }
  connect(c.newGameButton, &QPushButton::clicked, this, [this] { game_->NewGame(); });

  // The die needs both halves of a click, because the grip handles press and release separately; a
  // figure acts on the release alone.
  c.die->OnPress = [this] { grip_->Press(); };
  c.die->OnRelease = [this] { grip_->Release(); };
  for (int player = 1; player <= 4; ++player) {
    for (int figure = 1; figure <= 4; ++figure) {
      // Player and figure are captured by value, so each handler keeps its own pair after the
      // loops have moved on.
      c.figures[player][figure]->OnRelease = [this, player, figure] {
        game_->MoveFigure(player, figure);
      };
    }
  }

  // Every change of a slider runs its handler, also one that leaves it where it was.
  auto effectsMoved = [this] { ApplyEffectsSlider(sound_, controls_.effectsSlider->value()); };
  auto musicMoved = [this] { ApplyMusicSlider(sound_, controls_.musicSlider->value()); };
  c.effectsSlider->OnChange = effectsMoved;
  c.musicSlider->OnChange = musicMoved;

  table_->OnStep([this](TimedStep step) { RunStep(step); });
  // Any state other than active mutes the sound, so switching to another program silences the game
  // until it is active again.
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) { sound_.SetMuted(state != Qt::ApplicationActive); });
}

void GameWindow::Start() {
  // The order matters for the last step: the shape is taken from what the window shows, so the
  // game and the lettering have to be in place before UpdateShape runs.
  game_->NewGame();
  languages_->Choose(Language::Czech);
  // The window is not shown yet; Qt remembers this widget and gives it the focus once the window
  // becomes active.
  controls_.focusHolder->setFocus();
  // Shaped before it is first shown: the grey never flashes on the desktop.
  UpdateShape();
}

// The table reports every timed step to this one handler. The music belongs to the window and the
// roll to the grip; the remaining steps are the game's.
void GameWindow::RunStep(TimedStep step) {
  if (step == TimedStep::StartMusic) {
    StartMusic();
  } else if (step == TimedStep::RollDie) {
    grip_->Roll();
  } else {
    game_->RunStep(step);
  }
}

void GameWindow::StartMusic() {
  table_->Disarm(TimedStep::StartMusic);
  sound_.PlayCue(Cue::Music);
  // Applied once the cue has started, so the music takes the slider's present position, including
  // a change made while the start was still pending.
  ApplyMusicSlider(sound_, controls_.musicSlider->value());
}

QPoint GameWindow::CentredPlace(QSize virtualDesktop) {
  // A desktop of 1920 by 1080 gives (584, 245), as integer division drops the half. On 640 by 480
  // both differences are negative and become 0, which keeps the top left corner on the screen. The
  // numbers 751 and 589 have to match the fixed size set in the constructor.
  return QPoint(std::max(0, (virtualDesktop.width() - 751) / 2),
                std::max(0, (virtualDesktop.height() - 589) / 2));
}

void GameWindow::UpdateShape() {
  ApplySeeThroughShape(*this, qRgb(kKeyGrey.r, kKeyGrey.g, kKeyGrey.b));
}

void GameWindow::ShowTaskBarIcon() { setWindowIcon(GameIcon()); }

}  // namespace kavrone
