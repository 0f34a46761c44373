// Where a dialog goes when it asks about something the user must see: not over it.
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "platform/Controls.h"
#include "platform/Dialog.h"
#include "platform/EditBackends.h"

void TDialog::KeepClearOf(const TEdit& edit) {
  const QRect word = edit.Backend().SelectionOnScreen();
  QDialog* d = Dialog();
  if (word.isNull() || d == nullptr) return;

  // Before the dialog is shown its frame is not known: allow for a title bar above it.
  constexpr int kGap = 8;
  const int titleBar = d->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, d);
  QRect frame(d->pos(), QSize(d->width(), d->height() + titleBar));
  if (!frame.adjusted(-kGap, -kGap, kGap, kGap).intersects(word)) return;

  QScreen* screen = edit.Widget()->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect area =
      screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1 << 15, 1 << 15);
  if (word.bottom() + kGap + frame.height() <= area.bottom()) {
    frame.moveTop(word.bottom() + kGap);
  } else if (word.top() - kGap - frame.height() >= area.top()) {
    frame.moveBottom(word.top() - kGap);
  } else if (word.right() + kGap + frame.width() <= area.right()) {
    frame.moveLeft(word.right() + kGap);
  } else {
    frame.moveRight(word.left() - kGap);
  }
  // Kept on the screen, as far as it fits there.
  frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width())));
  frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height())));
  d->move(frame.topLeft());
}
