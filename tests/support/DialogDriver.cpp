/*
 * Finds controls by id in a live dialog and sends them synthetic Qt mouse and key events, so that
 * the dialog's own handlers do the work. Control is the common lookup: it reports a missing id as
 * a test failure and returns null, which the casts after it pass on. An ASSERT_ here leaves only
 * the driver's method, so the calling script goes on after a failed action.
 */
#include "tests/support/DialogDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/Dialog.h"

namespace {

QPoint ClickPoint(QAbstractButton* b) {
  // A check box or radio button takes clicks on its indicator and label only.
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  if (qobject_cast<QCheckBox*>(b) != nullptr)
    return b->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, b).center();
  if (qobject_cast<QRadioButton*>(b) != nullptr)
    return b->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &opt, b).center();
  return b->rect().center();
}

// Uses EXPECT_ because ASSERT_ needs a function returning void, so callers must test for null. A
// missing control fails twice, once in Control and once here.
QListWidget* ListOf(QWidget* w) {
  auto* l = qobject_cast<QListWidget*>(w);
  EXPECT_NE(l, nullptr) << "control is not a list box";
  return l;
}

}  // namespace

QWidget* DialogDriver::Control(int id) const {
  QWidget* w = dialog_.ControlWidget(id);
  EXPECT_NE(w, nullptr) << "dialog " << dialog_.TemplateName() << " has no control " << id;
  return w;
}

void DialogDriver::Click(int id) {
  auto* b = qobject_cast<QAbstractButton*>(Control(id));
  ASSERT_NE(b, nullptr) << "control " << id << " is not a button";
  // A disabled button would swallow the click silently, so the failure is raised here.
  ASSERT_TRUE(b->isVisible() && b->isEnabled()) << "button " << id << " cannot be clicked";
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, ClickPoint(b));
}

void DialogDriver::SelectItem(int listId, int index) {
  QListWidget* l = ListOf(Control(listId));
  ASSERT_NE(l, nullptr);
  ASSERT_TRUE(index >= 0 && index < l->count()) << "list " << listId << " has no item " << index;
  QListWidgetItem* item = l->item(index);
  // Item rectangles are in viewport coordinates, so an item scrolled out of view would have its
  // centre where no click can land.
  l->scrollToItem(item);
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier,
                    l->visualItemRect(item).center());
}

void DialogDriver::DoubleClickItem(int listId, int index) {
  QListWidget* l = ListOf(Control(listId));
  ASSERT_NE(l, nullptr);
  ASSERT_TRUE(index >= 0 && index < l->count()) << "list " << listId << " has no item " << index;
  QListWidgetItem* item = l->item(index);
  l->scrollToItem(item);
  const QPoint at = l->visualItemRect(item).center();
  QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void DialogDriver::SetCheck(int id, bool on) {
  // A click toggles, so it is sent only on a difference. The checked radio button of an exclusive
  // group stays checked when clicked, so asking for false there fails the check below.
  if (IsChecked(id) != on) Click(id);
  EXPECT_EQ(IsChecked(id), on) << "control " << id << " did not change";
}

bool DialogDriver::IsChecked(int id) const {
  auto* b = qobject_cast<QAbstractButton*>(Control(id));
  return b != nullptr && b->isChecked();
}

void DialogDriver::TypeText(int editId, const std::string& text) {
  auto* e = qobject_cast<QLineEdit*>(Control(editId));
  ASSERT_NE(e, nullptr) << "control " << editId << " is not an edit";
  e->setFocus();
  e->selectAll();
  // Delete is sent on its own so that an empty text also clears the edit.
  QTest::keyClick(e, Qt::Key_Delete);
  QTest::keyClicks(e, QString::fromStdString(text));
}

std::string DialogDriver::Text(int id) const {
  QWidget* w = Control(id);
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
  return {};
}

std::vector<std::string> DialogDriver::Items(int listId) const {
  std::vector<std::string> items;
  if (QListWidget* l = ListOf(Control(listId)))
    for (int i = 0; i < l->count(); ++i) items.push_back(l->item(i)->text().toStdString());
  return items;
}

std::vector<int> DialogDriver::SelectedRows(int listId) const {
  std::vector<int> rows;
  if (QListWidget* l = ListOf(Control(listId)))
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->isSelected()) rows.push_back(i);
  return rows;
}

void DialogDriver::PressKey(Qt::Key key, int controlId) {
  QWidget* target = controlId != 0 ? Control(controlId) : nullptr;
  // With no id given, or none found, the key goes to the focus widget, and to the dialog itself
  // when nothing has the focus.
  if (target == nullptr) target = dialog_.Dialog()->focusWidget();
  if (target == nullptr) target = dialog_.Dialog();
  QTest::keyClick(target, key);
}

void DialogDriver::Activate() {
  QDialog* d = dialog_.Dialog();
  if (QApplication::activeWindow() == d) return;
  d->activateWindow();
  QApplication::setActiveWindow(d);
  // Delivers the pending activation and focus events, so that Key then reads the settled focus
  // widget.
  QCoreApplication::processEvents();
}

void DialogDriver::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  Activate();
  QDialog* d = dialog_.Dialog();
  QWidget* target = d->focusWidget();
  if (target == nullptr) target = d;
  QTest::keyClick(target, key, modifiers);
}

int DialogDriver::FocusedId() const {
  QWidget* w = dialog_.Dialog()->focusWidget();
  // A widget without the property yields an invalid QVariant, which toInt turns into 0.
  return w != nullptr ? w->property("controlId").toInt() : 0;
}

void DialogDriver::Close() { dialog_.Dialog()->close(); }

bool DialogDriver::IsOpen() const {
  return dialog_.Dialog() != nullptr && dialog_.Dialog()->isVisible();
}
