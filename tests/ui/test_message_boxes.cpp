// Message boxes as a person meets them, through the real box: the whole text is shown, broken
// into lines where it is long (inside a word that is longer than a line), under a caption the
// box is wide enough for; the buttons stand in the old order; Enter presses the focused button
// (Tab to No, Enter answers No), Esc answers Cancel or No; the default button can be the second.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/MessageBoxWidget.h"
#include "platform/Windows.h"
#include "tests/app/ShellSupport.h"

namespace {

using MessageBoxes = AppFixture;

QLabel* TextOf(QDialog& box) {
  return box.findChild<QLabel*>(QString::fromLatin1(kMessageBoxTextName));
}

std::vector<std::string> ButtonTexts(QDialog& box) {
  std::vector<std::pair<int, std::string>> placed;
  for (QPushButton* b : box.findChildren<QPushButton*>())
    placed.emplace_back(b->x(), b->text().toStdString());
  std::sort(placed.begin(), placed.end());
  std::vector<std::string> texts;
  for (const auto& p : placed) texts.push_back(p.second);
  return texts;
}

QString Squeezed(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// Each line of the label fits it, and together they are the whole text.
void ExpectWholeText(QDialog& box, const std::string& text) {
  QLabel* label = TextOf(box);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(Squeezed(label->text()), Squeezed(QString::fromStdString(text)));
  const QFontMetrics fm(label->font());
  for (const QString& line : label->text().split('\n'))
    EXPECT_LE(fm.horizontalAdvance(line), label->contentsRect().width()) << line.toStdString();
  EXPECT_LE(fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, label->text()).height(),
            label->contentsRect().height());
  EXPECT_LE(box.width(), box.screen()->availableGeometry().width());
}

const std::string kPath =
    "/home/writer/Documents/Stories and letters/a letter to my grandmother about the summer.txt";

// The box of a failed File Open: a long path in the text, the program's name as caption.
TEST_F(MessageBoxes, ALongTextIsShownWholeInSeveralLines) {
  const std::string text = "Unable to read file \"" + kPath + "\" from disk";
  testhooks::QueueMessageBoxScript([&](QDialog& box) {
    ExpectWholeText(box, text);
    EXPECT_GT(TextOf(box)->text().count('\n'), 0) << "a text this long is broken into lines";
    box.findChild<QPushButton*>()->click();
  });
  EXPECT_EQ(MessageBox(&Window(), text.c_str(), "Tessarin", MB_OK | MB_ICONEXCLAMATION), IDOK);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, text);
}

// A box whose owner is not on the screen yet (the window still being placed) is centred on the
// screen, not left at its top left.
TEST_F(MessageBoxes, ABoxBeforeItsOwnerIsPlacedIsCentredOnTheScreen) {
  // Shown again and asked at once, as at start: the window system has not placed it yet.
  QWidget* main = Window().Widget();
  main->hide();
  QCoreApplication::processEvents();
  main->move(0, 0);
  main->show();
  QPoint centre;
  QRect area;
  testhooks::QueueMessageBoxScript([&](QDialog& box) {
    centre = box.frameGeometry().center();
    area = box.screen()->availableGeometry();
    box.findChild<QPushButton*>()->click();
  });
  MessageBox(&Window(), "Unable to read file \"x.txt\" from disk", "Tessarin",
             MB_OK | MB_ICONEXCLAMATION);
  EXPECT_LE(std::abs(centre.x() - area.center().x()), 8) << centre.x();
  EXPECT_LE(std::abs(centre.y() - area.center().y()), 8) << centre.y();
}

// A long caption (the loaders name the path there) widens the box; the text still shows whole
// (before, the widening stopped the text from wrapping and cut it).
TEST_F(MessageBoxes, ALongCaptionWidensTheBoxAndTheTextStaysWhole) {
  const std::string caption = "/home/writer/My own categories/Animals and plants/CATEGORY.NDX";
  const std::string text =
      "The Merge feature is only intended for use with sentences or paragraphs of 10 lines or "
      "less.  Please try again with less text.";
  testhooks::QueueMessageBoxScript([&](QDialog& box) {
    EXPECT_EQ(box.windowTitle().toStdString(), caption);
    EXPECT_GE(box.width(), CaptionWidthNeeded(&box, box.windowTitle()));
    ExpectWholeText(box, text);
    box.reject();
  });
  MessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// A word longer than a line ("The word "xxx…" is too long") is broken inside.
TEST_F(MessageBoxes, AWordLongerThanALineIsBrokenInside) {
  const std::string text = "The word \"" + std::string(300, 'x') + "\" is too long for Auto Merge.";
  testhooks::QueueMessageBoxScript([&](QDialog& box) {
    ExpectWholeText(box, text);
    EXPECT_GE(TextOf(box)->text().count('\n'), 2);
    box.reject();
  });
  MessageBox(&Window(), text.c_str(), "Auto Merge", MB_OK);
}

TEST_F(MessageBoxes, AShortTextIsOneLineAndTheBoxIsNoWiderThanItNeeds) {
  testhooks::QueueMessageBoxScript([](QDialog& box) {
    EXPECT_EQ(TextOf(box)->text().toStdString(), "Continue Search?");
    EXPECT_LT(box.width(), 400);
    box.reject();
  });
  EXPECT_EQ(MessageBox(&Window(), "Continue Search?", "", MB_YESNO), IDNO);
}

// The box is the platform's own, built from public widgets: no QMessageBox and none of its
// private parts.
TEST_F(MessageBoxes, TheBoxIsBuiltFromPublicWidgets) {
  testhooks::QueueMessageBoxScript([](QDialog& box) {
    EXPECT_EQ(qobject_cast<QMessageBox*>(&box), nullptr);
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), nullptr);
    EXPECT_NE(box.findChild<QLabel*>(QString::fromLatin1(kMessageBoxIconName)), nullptr);
    box.reject();
  });
  MessageBox(&Window(), "Word not found in any category", "", MB_OK | MB_ICONEXCLAMATION);
}

struct ButtonCase {
  unsigned style;
  std::vector<std::string> buttons;  // left to right
};

TEST_F(MessageBoxes, ButtonsStandInTheOldOrder) {
  const ButtonCase cases[] = {
      {MB_OK, {"OK"}},
      {MB_OKCANCEL, {"OK", "Cancel"}},
      {MB_YESNO, {"&Yes", "&No"}},
      {MB_YESNOCANCEL, {"&Yes", "&No", "Cancel"}},
  };
  for (const ButtonCase& c : cases) {
    testhooks::QueueMessageBoxScript([&](QDialog& box) {
      EXPECT_EQ(ButtonTexts(box), c.buttons);
      box.reject();
    });
    MessageBox(&Window(), "Text", "Caption", c.style);
  }
}

struct KeyCase {
  const char* what;
  unsigned style;
  int tabs;  // Tab presses before the key
  Qt::Key key;
  int answer;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

class BoxKeys : public MessageBoxes, public testing::WithParamInterface<KeyCase> {};

TEST_P(BoxKeys, AnswerAsTheKeysSay) {
  const KeyCase& c = GetParam();
  testhooks::QueueMessageBoxScript([&](QDialog& box) {
    box.activateWindow();
    QApplication::setActiveWindow(&box);
    QCoreApplication::processEvents();
    for (int i = 0; i < c.tabs; ++i) QTest::keyClick(box.focusWidget(), Qt::Key_Tab);
    QWidget* target = box.focusWidget() != nullptr ? box.focusWidget() : &box;
    QTest::keyClick(target, c.key, c.modifiers);
    // A mnemonic presses its button as a click shown on the screen, a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&box] { return !box.isVisible(); }));
  });
  EXPECT_EQ(MessageBox(&Window(), "File \"a.txt\" has changed.  Save?", "File Changed", c.style),
            c.answer);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].answer, c.answer);
}

INSTANTIATE_TEST_SUITE_P(
    All, BoxKeys,
    testing::Values(
        KeyCase{"EnterIsTheFirstButton", MB_YESNOCANCEL | MB_ICONQUESTION, 0, Qt::Key_Return,
                IDYES},
        KeyCase{"TabToNoEnterIsNo", MB_YESNOCANCEL | MB_ICONQUESTION, 1, Qt::Key_Return, IDNO},
        KeyCase{"TabToCancelEnterIsCancel", MB_YESNOCANCEL | MB_ICONQUESTION, 2, Qt::Key_Return,
                IDCANCEL},
        KeyCase{"TabAroundEnterIsYes", MB_YESNOCANCEL | MB_ICONQUESTION, 3, Qt::Key_Return, IDYES},
        KeyCase{"SpaceOnTheFocusedButton", MB_YESNO, 1, Qt::Key_Space, IDNO},
        KeyCase{"EscInYesNoCancelIsCancel", MB_YESNOCANCEL, 0, Qt::Key_Escape, IDCANCEL},
        KeyCase{"EscInYesNoIsNo", MB_YESNO, 0, Qt::Key_Escape, IDNO},
        KeyCase{"EscInOkIsOk", MB_OK, 0, Qt::Key_Escape, IDOK},
        KeyCase{"EscInOkCancelIsCancel", MB_OKCANCEL, 0, Qt::Key_Escape, IDCANCEL},
        KeyCase{"TabToCancelInOkCancel", MB_OKCANCEL, 1, Qt::Key_Return, IDCANCEL},
        KeyCase{"SecondDefaultEnterIsNo", MB_YESNO | MB_DEFBUTTON2, 0, Qt::Key_Return, IDNO},
        KeyCase{"SecondDefaultTabBackIsYes", MB_YESNO | MB_DEFBUTTON2, 1, Qt::Key_Return, IDYES},
        KeyCase{"SecondDefaultOfOkCancelIsCancel", MB_OKCANCEL | MB_DEFBUTTON2, 0, Qt::Key_Return,
                IDCANCEL},
        KeyCase{"ThirdDefaultIsCancel", MB_YESNOCANCEL | MB_DEFBUTTON3, 0, Qt::Key_Return,
                IDCANCEL},
        KeyCase{"AltNIsNo", MB_YESNO, 0, Qt::Key_N, IDNO, Qt::AltModifier}),
    [](const testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.what); });

TEST_F(MessageBoxes, TheDefaultButtonHasTheFocusWhenTheBoxOpens) {
  testhooks::QueueMessageBoxScript([](QDialog& box) {
    auto* focused = qobject_cast<QPushButton*>(box.focusWidget());
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text().toStdString(), "&No");
    EXPECT_TRUE(focused->isDefault());
    box.reject();
  });
  MessageBox(&Window(), "Replace?", "Auto Merge", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

// Closing the box from its title bar answers as Esc does.
TEST_F(MessageBoxes, ClosingTheBoxIsCancel) {
  testhooks::QueueMessageBoxScript([](QDialog& box) { box.close(); });
  EXPECT_EQ(MessageBox(&Window(), "Save?", "File Changed", MB_YESNOCANCEL), IDCANCEL);
}

// Ctrl+C copies the caption and the text.
TEST_F(MessageBoxes, CtrlCCopiesTheCaptionAndText) {
  testhooks::QueueMessageBoxScript([](QDialog& box) {
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    box.reject();
  });
  MessageBox(&Window(), "Word not found in any category", "Find", MB_OK);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "Find\n\nWord not found in any category");
}

}  // namespace
