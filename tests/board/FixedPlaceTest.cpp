// The card stays where the game put it: a window manager is told not to
// move it, and a move made all the same is undone.

#include <QProcess>

#include "WindowFixture.h"

namespace kavrone {
namespace {

QString Output(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  process.waitForFinished(10000);
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

TEST_F(WindowTest, TheWindowManagerMayMinimiseAndCloseButNeitherMoveNorResizeNorFrame) {
  // "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x28, 0x0, 0x0, 0x0"
  const QString text = Output(
      QStringLiteral("xprop"),
      {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_MOTIF_WM_HINTS")});
  const QStringList fields = text.section(QLatin1Char('='), 1).split(QLatin1Char(','));
  ASSERT_GE(fields.size(), 3) << text.toStdString();
  bool ok = false;
  const unsigned flags = fields[0].trimmed().toUInt(&ok, 16);
  const unsigned functions = fields[1].trimmed().toUInt(&ok, 16);
  const unsigned decorations = fields[2].trimmed().toUInt(&ok, 16);
  EXPECT_EQ(flags & 3U, 3U) << "functions and decorations both given";
  EXPECT_EQ(functions & 1U, 0U) << "not every function";
  EXPECT_EQ(functions & 2U, 0U) << "no resize";
  EXPECT_EQ(functions & 4U, 0U) << "no move";
  EXPECT_NE(functions & 8U, 0U) << "minimise";
  EXPECT_NE(functions & 32U, 0U) << "close";
  EXPECT_EQ(decorations, 0U) << "no frame";
}

TEST_F(WindowTest, AMoveFromOutsideIsUndone) {
  const QPoint place = window->pos();
  const QString id = QString::number(window->winId());
  for (const char* to : {"10 10", "400 300"}) {
    QStringList arguments = {QStringLiteral("windowmove"), id};
    arguments += QString::fromUtf8(to).split(QLatin1Char(' '));
    Output(QStringLiteral("xdotool"), arguments);
    // The move arrives, and is put back.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return Output(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), id})
              .contains(QStringLiteral("Position: %1,%2 ").arg(place.x()).arg(place.y()));
        },
        3000))
        << to;
    EXPECT_EQ(window->pos(), place);
  }
}

}  // namespace
}  // namespace kavrone
