#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>
#include <cstdio>

#include "platform/TestHooks.h"
#include "platform/Window.h"
#include "platform/Windows.h"

namespace {

int shownCount = 0;

int DefaultAnswer(unsigned style) {
  const unsigned buttons = style & 0x0F;
  if (buttons == MB_OKCANCEL && (style & MB_DEFBUTTON2) != 0) return IDCANCEL;
  return buttons == MB_YESNO ? IDNO : buttons == MB_YESNOCANCEL ? IDCANCEL : IDOK;
}

QMessageBox::Icon IconOf(unsigned style) {
  switch (style & 0xF0) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButtons ButtonsOf(unsigned style) {
  switch (style & 0x0F) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

}  // namespace

int MessageBox(TWindow* owner, const char* text, const char* caption, unsigned style) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "";
  ++shownCount;
  int answer = 0;
  if (testhooks::NextMessageBoxAnswer({owner, text, caption, style & ~MB_MODELESS, 0}, answer))
    return answer;
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return DefaultAnswer(style);
  }
  QWidget* parent = owner != nullptr ? owner->Widget() : nullptr;
  const QString qtext = QString::fromUtf8(text);
  const QString qcaption = QString::fromUtf8(caption);
  if ((style & MB_MODELESS) != 0) {
    auto* box = new QMessageBox(IconOf(style), qcaption, qtext, ButtonsOf(style), nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return IDOK;
  }
  QMessageBox box(IconOf(style), qcaption, qtext, ButtonsOf(style), parent);
  // The caption often names the file a message is about: make the box wide enough to show it.
  if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    const int captionWidth = QFontMetrics(box.font()).horizontalAdvance(qcaption) + 120;
    label->setMinimumWidth(std::min(captionWidth, 640));
  }
  if ((style & 0x0F) == MB_YESNOCANCEL || (style & 0x0F) == MB_OKCANCEL)
    box.setEscapeButton(QMessageBox::Cancel);
  if ((style & MB_DEFBUTTON2) != 0) {
    const unsigned buttons = style & 0x0F;
    if (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) box.setDefaultButton(QMessageBox::No);
    else if (buttons == MB_OKCANCEL) box.setDefaultButton(QMessageBox::Cancel);
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Ok: return IDOK;
    default: return DefaultAnswer(style);
  }
}

int MessageBoxesShown() { return shownCount; }
