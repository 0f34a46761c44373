// The marks of Show Category Words and the word menu for those who cannot see them well or at
// all: the marks stand out from the background in any palette, a screen reader hears the marked
// words, and the word menu's entries by their category and word.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QImage>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

#include "resources/Ids.h"
#include "tests/substitute/SubstituteFixture.h"

namespace {

double Luminance(QColor c) {
  const auto ch = [](double v) {
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
}
double Contrast(QColor a, QColor b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class MarkAccess : public subtest::SubstituteTest {
 protected:
  QPlainTextEdit* Plain() { return qobject_cast<QPlainTextEdit*>(Editor().Widget()); }
  void ShowMarks() {
    Window().Command(CM_SHOWCATWORDS);
    ASSERT_EQ(Window().ShowCatWords, 1);
  }
  // The row of pixels of the first line's underline, painted as the user sees it.
  QImage Rendered() {
    QCoreApplication::processEvents();
    Plain()->viewport()->repaint();
    return Plain()->viewport()->grab().toImage();
  }
};

// The palettes a user may run with: a dark one that keeps Qt's default link blue (which is hard
// to see on black), and a high-contrast one.
TEST_F(MarkAccess, MarksStandOutInDarkAndHighContrastPalettes) {
  QPalette dark;
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::Text, QColor(220, 220, 220));
  dark.setColor(QPalette::Window, QColor(45, 45, 45));
  dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
  dark.setColor(QPalette::Link, QColor(0, 0, 255));
  QPalette high;
  high.setColor(QPalette::Base, Qt::black);
  high.setColor(QPalette::Text, Qt::white);
  high.setColor(QPalette::Window, Qt::black);
  high.setColor(QPalette::WindowText, Qt::white);
  high.setColor(QPalette::Link, QColor(255, 255, 0));
  QPalette light;  // a light one whose link colour is too pale
  light.setColor(QPalette::Base, Qt::white);
  light.setColor(QPalette::Text, Qt::black);
  light.setColor(QPalette::Link, QColor(170, 200, 255));
  const struct {
    const char* name;
    QPalette palette;
  } cases[] = {{"dark", dark}, {"high contrast", high}, {"pale link", light}};
  SetText("cat a cat");        // no letter reaches below the baseline, where the marks are
  Plain()->setCursorWidth(0);  // the caret's line is no mark
  ShowMarks();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Plain()->setPalette(c.palette);
    const QImage image = Rendered();
    const QColor base = c.palette.color(QPalette::Base);
    // The strongest contrast of any pixel below the first line's baseline: the underline's.
    const QRect line = Plain()->cursorRect(QTextCursor(Plain()->document()->begin()));
    const int baseline = line.top() + QFontMetrics(Plain()->font()).ascent();
    double best = 1.0;
    for (int y = baseline + 1; y <= line.bottom() + 2 && y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        best = std::max(best, Contrast(image.pixelColor(x, y), base));
    EXPECT_GE(best, 3.0);
  }
}

TEST_F(MarkAccess, TheEditorDescribesTheMarkedWordsInView) {
  SetText("The cat saw a gull\r\nand the cat ran");
  EXPECT_EQ(Plain()->accessibleDescription().toStdString(), "");
  ShowMarks();
  Rendered();
  EXPECT_EQ(Plain()->accessibleDescription().toStdString(), "Marked words: cat, a, gull, ran");
  SetText("nothing here");
  Rendered();
  EXPECT_EQ(Plain()->accessibleDescription().toStdString(), "No marked words in view");
  Window().Command(CM_SHOWCATWORDS);
  EXPECT_EQ(Plain()->accessibleDescription().toStdString(), "");
}

TEST_F(MarkAccess, WordMenuEntriesAreSpokenWithTheirCategory) {
  SetText("the cat sat");
  Select(5, 5);
  Plain()->setFocus();
  QTest::keyClick(Plain(), Qt::Key_F10, Qt::ShiftModifier);
  QCoreApplication::processEvents();
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QMenu* animals = nullptr;
  for (QAction* a : menu->actions())
    if (a->menu() != nullptr && a->text() == QStringLiteral("ANIMALS")) animals = a->menu();
  ASSERT_NE(animals, nullptr);
  std::vector<std::string> names;
  for (QAction* a : animals->actions()) {
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(a);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->role(), QAccessible::MenuItem);
    names.push_back(item->text(QAccessible::Name).toStdString());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ANIMALS: cat", "ANIMALS: dog", "ANIMALS: tiger",
                                             "ANIMALS: horse"}));
  while (QWidget* w = QApplication::activePopupWidget()) w->close();
  QCoreApplication::processEvents();
}

}  // namespace
