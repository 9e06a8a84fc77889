#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <memory>

#include "Unit1.h"

namespace kavrone {

// A real game window, shown and active, as a player finds it at start.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The real pointer rests in a corner, off the window.
    QCursor::setPos(0, 0);
    form = std::make_unique<TForm1>();
    form->move(TForm1::CentredPlace(QGuiApplication::primaryScreen()->virtualSize()));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->UpdateShape();
  }
  void TearDown() override {
    QApplication::restoreOverrideCursor();
    form.reset();
  }
  // A point of a control in the window's coordinates.
  QPoint InWindow(QWidget* control, QPoint local) const { return control->mapTo(form.get(), local); }
  QPoint CentreOf(QWidget* control) const { return InWindow(control, control->rect().center()); }

  std::unique_ptr<TForm1> form;
};

}  // namespace kavrone
