#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <memory>

#include "GameWindow.h"
#include "RecordingSound.h"

// Texts in failures as text.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

namespace kavrone {

// Runs the event loop until `done` holds or `timeoutMs` has passed; says
// whether it came true. (Qt Test's QTRY macros report to Qt Test's own log,
// which a GoogleTest program never reads.)
template <class Condition>
bool Eventually(Condition done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QTest::qWait(5);
  }
  return true;
}

// A real game window, shown and active, as a player finds it at start, with
// a sound that records what plays.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real pointer rests in a corner, off the window.
    QCursor::setPos(0, 0);
    window = std::make_unique<GameWindow>(sound);
    ui = &window->Controls();
    window->move(GameWindow::CentredPlace(QGuiApplication::primaryScreen()->virtualSize()));
    window->Start();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->UpdateShape();
  }
  void TearDown() override {
    window.reset();
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  }
  // A point of a control in the window's coordinates.
  QPoint InWindow(QWidget* control, QPoint local) const {
    return control->mapTo(window.get(), local);
  }
  QPoint CentreOf(QWidget* control) const { return InWindow(control, control->rect().center()); }
  WindowTable& table() { return window->GetTable(); }

  RecordingSound sound;
  std::unique_ptr<GameWindow> window;
  const BoardControls* ui = nullptr;
};

}  // namespace kavrone
