// What a person sees: every dialog template and every message box of the program, rendered
// offscreen (ctest runs this at scale 1 and again with QT_SCALE_FACTOR=2), shows each label,
// button, check box, radio button, group box title and list item whole: its text fits the
// rectangle the style draws it in (a message text is broken into lines, but no line is cut),
// a list item wider than its list can be scrolled to, no control leaves the window or lies on
// another, and the window is wide enough for its caption.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Dialog.h"
#include "platform/MessageBoxWidget.h"
#include "platform/ResourceTypes.h"
#include "tools/gallery/Gallery.h"

namespace {

std::string S(const QString& s) { return s.toStdString(); }

// Names the widget in a failure message by its Qt class and the text it shows, such as QPushButton
// "OK", since many controls have no object name to go by.
std::string Describe(const QWidget* w, const QString& text) {
  return std::string(w->metaObject()->className()) + " \"" + S(text) + "\"";
}

// The size a text takes when drawn in one or more lines, mnemonics shown as the widget shows
// them; a text that wraps is broken at the width it has (at blanks: a word wider than that
// still needs its own width).
QSize TextSize(const QWidget* w, const QString& text, bool mnemonic, int wrapWidth) {
  // With TextShowMnemonic a single '&' takes no width and "&&" counts as one '&'; without it every
  // '&' is measured as a character.
  int flags = Qt::AlignLeft | Qt::AlignTop | (mnemonic ? Qt::TextShowMnemonic : 0);
  // Wide enough that width never breaks a line, so without wrapping only the newlines in the text
  // itself start new lines.
  int width = 100000;
  if (wrapWidth > 0) {
    flags |= Qt::TextWordWrap;
    width = wrapWidth;
  }
  return w->fontMetrics().boundingRect(QRect(0, 0, width, 100000), flags, text).size();
}

// Adds a problem when the text needs more than the room in either direction; an exact fit passes.
// A text of 95x16 in a room of 80x16 is reported. With wraps the text is first broken at the
// room's width, so too little room mostly shows up as too much height. A room without width gives
// wrapWidth 0, so the text is measured unwrapped and still fails.
void Fits(std::vector<std::string>& problems, const QWidget* w, const QString& text,
          const QRect& room, bool mnemonic, bool wraps = false) {
  const QSize need = TextSize(w, text, mnemonic, wraps ? room.width() : 0);
  if (need.width() > room.width() || need.height() > room.height())
    problems.push_back(Describe(w, text) + " needs " + std::to_string(need.width()) + "x" +
                       std::to_string(need.height()) + " but has " + std::to_string(room.width()) +
                       "x" + std::to_string(room.height()));
}

// Drops the whitespace, so that two texts compare equal when they differ only in where their lines
// are broken.
QString Squeezed(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

// QLabel hides the '&' and underlines the letter only when it has a buddy, so the buddy decides
// both how the text is measured and whether a '&' in a dialog's label counts as a problem.
void CheckLabel(std::vector<std::string>& problems, QLabel* l, bool dialogControl) {
  if (l->text().isEmpty()) return;
  const bool mnemonic = l->buddy() != nullptr;
  if (dialogControl && !mnemonic && !QKeySequence::mnemonic(l->text()).isEmpty())
    problems.push_back(Describe(l, l->text()) + " shows its mnemonic as a literal '&'");
  // The room is what QLabel leaves for the text: inside the frame, less the margin on all four
  // sides, less a set indent on the left. A contents rectangle of 100x20 with margin 2 and indent
  // 5 leaves 91x16. An unset indent is negative, hence the test for a positive one.
  QRect room = l->contentsRect();
  const int margin = l->margin();
  room.adjust(margin, margin, -margin, -margin);
  if (l->indent() > 0) room.adjust(l->indent(), 0, 0, 0);
  Fits(problems, l, l->text(), room, mnemonic, l->wordWrap());
  // Measuring the label proves only that what it holds fits. The text the box was given, kept in
  // the window's messageText property, shows whether characters were lost on the way; added line
  // breaks do not count.
  if (l->objectName() == QLatin1String(kMessageBoxTextName)) {
    const QString whole = l->window()->property("messageText").toString();
    if (Squeezed(l->text()) != Squeezed(whole))
      problems.push_back("the message box shows \"" + S(l->text()) + "\" of \"" + S(whole) + "\"");
  }
}

// Asks the style for the rectangle it leaves for the text. The option is filled by hand because
// the buttons' own initStyleOption is protected. Check boxes and radio buttons need their own
// sub-element, which leaves out the indicator beside the text.
void CheckButton(std::vector<std::string>& problems, QAbstractButton* b) {
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (qobject_cast<QCheckBox*>(b) != nullptr) contents = QStyle::SE_CheckBoxContents;
  else if (qobject_cast<QRadioButton*>(b) != nullptr) contents = QStyle::SE_RadioButtonContents;
  // A style may set aside extra space around an auto-default button, which makes the room for its
  // text smaller; without the flag the room would come out too large.
  if (auto* p = qobject_cast<QPushButton*>(b); p != nullptr && p->autoDefault())
    opt.features |= QStyleOptionButton::AutoDefaultButton;
  const QRect room = b->style()->subElementRect(contents, &opt, b);
  Fits(problems, b, b->text(), room, true);
}

void CheckGroupBox(std::vector<std::string>& problems, QGroupBox* g) {
  QStyleOptionGroupBox opt;
  opt.initFrom(g);
  opt.text = g->title();
  opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
  opt.textAlignment = g->alignment();
  // The style can size this rectangle from the title itself, so a long title may get one that
  // reaches past the box. Cutting it to the box makes such a title fail: a label 140 wide starting
  // at 8 in a box 120 wide keeps 112.
  const QRect label =
      g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
  const QRect room = label.intersected(g->rect());
  Fits(problems, g, g->title(), room, true);
}

void CheckList(std::vector<std::string>& problems, QListWidget* l) {
  // The same gap Qt's common style leaves on each side of an item's text; it is counted twice in
  // need below.
  const int margin = l->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, l) + 1;
  const int viewport = l->viewport()->width();
  int widest = 0;
  for (int i = 0; i < l->count(); ++i) {
    QListWidgetItem* item = l->item(i);
    // Two separate checks follow: each item's own rectangle must hold its text, and the list must
    // be able to scroll as far as the widest item.
    const QRect r = l->visualItemRect(item);
    const int need = l->fontMetrics().horizontalAdvance(item->text()) + 2 * margin;
    if (need > r.width())
      problems.push_back("list item \"" + S(item->text()) + "\" needs " + std::to_string(need) +
                         " but has " + std::to_string(r.width()));
    widest = std::max(widest, need);
  }
  // What does not fit the list's width can be scrolled to.
  const QScrollBar* bar = l->horizontalScrollBar();
  // The scroll bar's maximum is how far the contents can move, so viewport plus maximum is the
  // farthest pixel that can be seen. With a viewport of 120 and a maximum of 60, an item 180 wide
  // is reached; with the bar switched off only 120 is.
  const int reach =
      viewport + (l->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : bar->maximum());
  if (widest > reach)
    problems.push_back("a list item " + std::to_string(widest) +
                       " wide cannot be scrolled to in a list " + std::to_string(viewport) +
                       " wide");
}

// Every problem a person would see in the window as it is shown.
std::vector<std::string> Problems(QWidget* window, bool dialog) {
  std::vector<std::string> problems;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // Asks whether the control would show along with the window, so controls hidden on purpose are
    // not measured.
    if (!w->isVisibleTo(window)) continue;
    if (auto* l = qobject_cast<QLabel*>(w)) CheckLabel(problems, l, dialog);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) CheckButton(problems, b);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) CheckGroupBox(problems, g);
    else if (auto* list = qobject_cast<QListWidget*>(w)) CheckList(problems, list);
  }
  // The window's own controls lie inside it and not on each other (a group box holds its
  // buttons).
  std::vector<QWidget*> controls;
  // Only direct children: their geometry is in the window's own coordinates, so it can be compared
  // with the window's rectangle and with each other.
  for (QObject* o : window->children())
    if (auto* w = qobject_cast<QWidget*>(o); w != nullptr && w->isVisibleTo(window))
      controls.push_back(w);
  for (size_t i = 0; i < controls.size(); ++i) {
    QWidget* a = controls[i];
    if (!window->rect().contains(a->geometry()))
      problems.push_back(std::string(a->metaObject()->className()) + " at " +
                         std::to_string(a->x()) + "," + std::to_string(a->y()) + " " +
                         std::to_string(a->width()) + "x" + std::to_string(a->height()) +
                         " leaves the window " + std::to_string(window->width()) + "x" +
                         std::to_string(window->height()));
    // Starting after i compares each pair once and no control with itself. Controls that merely
    // touch pass: one at x 10 with width 20 ends at pixel 29, so a neighbour at 30 does not
    // intersect it.
    for (size_t j = i + 1; j < controls.size(); ++j) {
      QWidget* b = controls[j];
      if (qobject_cast<QGroupBox*>(a) != nullptr || qobject_cast<QGroupBox*>(b) != nullptr)
        continue;
      if (a->geometry().intersects(b->geometry()))
        problems.push_back(std::string(a->metaObject()->className()) + " (" +
                           S(a->property("controlId").toString()) + ") lies on " +
                           b->metaObject()->className() + " (" +
                           S(b->property("controlId").toString()) + ")");
    }
  }
  // The caption belongs to no child widget, so the loops above cannot see it.
  const int caption = CaptionWidthNeeded(window, window->windowTitle());
  if (caption > window->width())
    problems.push_back("the caption \"" + S(window->windowTitle()) + "\" needs " +
                       std::to_string(caption) + " but the window is " +
                       std::to_string(window->width()) + " wide");
  return problems;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "\n  " + l;
  return all;
}

class DialogTemplates : public testing::TestWithParam<std::string> {};

TEST_P(DialogTemplates, ShowEveryTextWhole) {
  const std::unique_ptr<TDialog> dialog = MakeSampleDialog(GetParam().c_str());
  ASSERT_NE(dialog, nullptr);
  // Measured only after showing and handling the pending events, because item rectangles and
  // scroll bar ranges are settled by layout.
  dialog->Dialog()->show();
  QApplication::processEvents();
  const std::vector<std::string> problems = Problems(dialog->Dialog(), true);
  EXPECT_TRUE(problems.empty()) << GetParam() << " at scale "
                                << dialog->Dialog()->devicePixelRatioF() << ":" << Joined(problems);
  dialog->Dialog()->hide();
}

std::vector<std::string> TemplateNames() {
  std::vector<std::string> names;
  for (const DialogTemplate& t : AllDialogTemplates()) names.push_back(t.name);
  return names;
}

// The template's name becomes the test's name unchanged, so it must be unique and hold only
// letters, digits and underscores, or gtest refuses it.
INSTANTIATE_TEST_SUITE_P(All, DialogTemplates, testing::ValuesIn(TemplateNames()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

// The parameter is an index into MessageSamples(), which both the test and its name look up.
class MessageBoxes : public testing::TestWithParam<size_t> {};

TEST_P(MessageBoxes, ShowTheirWholeTextAndCaption) {
  const MessageSample& sample = MessageSamples()[GetParam()];
  const std::unique_ptr<QDialog> box(MakeSampleBox(sample));
  box->show();
  QApplication::processEvents();
  // Passing false allows a literal '&' in a message text.
  const std::vector<std::string> problems = Problems(box.get(), false);
  EXPECT_TRUE(problems.empty()) << sample.source << " \"" << sample.text << "\" at scale "
                                << box->devicePixelRatioF() << ":" << Joined(problems);
}

INSTANTIATE_TEST_SUITE_P(All, MessageBoxes, testing::Range<size_t>(0, MessageSamples().size()),
                         [](const testing::TestParamInfo<size_t>& p) {
                           // Characters gtest does not take in a test name become '_', so "Save
                           // changes?" gives "Save_changes_". Names that differ only in such
                           // characters would collide.
                           std::string name = MessageSamples()[p.param].name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The catalog holds every box: a source file has at least as many entries as MessageBox calls.
TEST(MessageCatalog, HasAnEntryForEveryMessageBoxCall) {
  const QDir top(QStringLiteral(TESSARIN_SOURCE_DIR));
  // The word boundary keeps QMessageBox( out of the count.
  const QRegularExpression call(QStringLiteral("\\bMessageBox\\s*\\("));
  std::map<std::string, int> calls;
  // Folders are listed by hand: calls in a folder not named here are not counted.
  for (const char* folder : {"app", "platform", "state", "categories", "window", "substitute",
                             "merge", "automerge", "cats", "dict", "tools"}) {
    QDirIterator it(top.filePath(QString::fromLatin1(folder)),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      const QString rel = top.relativeFilePath(path);
      if (rel == QLatin1String("platform/MessageBox.cpp") ||
          rel == QLatin1String("platform/Windows.h") ||
          rel == QLatin1String("platform/core/MessageBox.cpp") ||
          rel == QLatin1String("platform/core/MessageBox.h") ||
          rel.startsWith(QLatin1String("tools/gallery/")))
        continue;
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << S(path);
      int n = 0;
      for (QString line : QString::fromUtf8(f.readAll()).split(QChar('\n'))) {
        const int comment = line.indexOf(QLatin1String("//"));
        if (comment >= 0) line.truncate(comment);
        n += static_cast<int>(line.count(call));
      }
      if (n > 0) calls[S(rel)] = n;
    }
  }
  // With no calls found, as when the source path is wrong, the first loop below would pass without
  // checking anything.
  ASSERT_FALSE(calls.empty());
  std::map<std::string, int> entries;
  for (const MessageSample& s : MessageSamples()) ++entries[s.source];
  // At least, not exactly, because one call may show different texts: two calls with three entries
  // pass, with one they fail. Looking up a file without entries adds it with 0, which is harmless
  // to the reverse check below, since that file is in calls.
  for (const auto& [file, n] : calls)
    EXPECT_GE(entries[file], n) << file << " has " << n
                                << " MessageBox calls but tools/gallery/Gallery.cpp "
                                << "lists " << entries[file]
                                << " texts for it: add its new box there";
  for (const auto& [file, n] : entries)
    EXPECT_TRUE(calls.contains(file))
        << "tools/gallery/Gallery.cpp lists texts for " << file << ", which shows no message box";
}

}  // namespace
