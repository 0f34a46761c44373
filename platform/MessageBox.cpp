// Message boxes. The box is built here from a dialog, a label and push buttons rather than
// taken from QMessageBox, so that its size is the platform's own: the text is broken into
// lines at a width the box chooses (a word longer than a line is broken inside), the label
// holds those lines, and the box is then as wide as the longest line, the buttons or the
// caption need.
#include "platform/MessageBoxWidget.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/TestHooks.h"
#include "platform/Window.h"
#include "platform/Windows.h"

namespace {

// The buttons of a style, in the old order, with their answers.
std::vector<int> AnswersOf(unsigned style) {
  switch (style & 0x0F) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    default:
      return {IDOK};
  }
}

QString ButtonText(int answer) {
  switch (answer) {
    case IDCANCEL:
      return QApplication::translate("MessageBox", "Cancel");
    case IDYES:
      return QApplication::translate("MessageBox", "&Yes");
    case IDNO:
      return QApplication::translate("MessageBox", "&No");
    default:
      return QApplication::translate("MessageBox", "OK");
  }
}

// Esc and the close button: Cancel where there is one, else No, else OK.
int EscapeAnswer(unsigned style) {
  const std::vector<int> answers = AnswersOf(style);
  if (std::find(answers.begin(), answers.end(), IDCANCEL) != answers.end()) return IDCANCEL;
  if (std::find(answers.begin(), answers.end(), IDNO) != answers.end()) return IDNO;
  return IDOK;
}

QStyle::StandardPixmap IconOf(unsigned style, bool& has) {
  has = true;
  switch (style & 0xF0) {
    case MB_ICONHAND:
      return QStyle::SP_MessageBoxCritical;
    case MB_ICONQUESTION:
      return QStyle::SP_MessageBoxQuestion;
    case MB_ICONEXCLAMATION:
      return QStyle::SP_MessageBoxWarning;
    case MB_ICONASTERISK:
      return QStyle::SP_MessageBoxInformation;
    default:
      has = false;
      return QStyle::SP_MessageBoxInformation;
  }
}

// The text broken into lines of at most width pixels: at blanks where it can, inside a word
// that does not fit a line by itself. Line breaks of the text stay; blanks at a break go.
QString BreakLines(const QString& text, const QFont& font, int width) {
  QStringList lines;
  for (const QString& paragraph : text.split(QChar('\n'))) {
    if (paragraph.isEmpty()) {
      lines << QString();
      continue;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(width);
      QString part = paragraph.mid(line.textStart(), line.textLength());
      while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
      lines << part;
    }
    layout.endLayout();
  }
  return lines.join(QChar('\n'));
}

// The width of the text's longest line, rounded up, as the line breaking measures it.
int LongestLine(const QString& text, const QFont& font) {
  qreal widest = 0;
  for (const QString& paragraph : text.split(QChar('\n'))) {
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(1e6);
      widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
  }
  return static_cast<int>(std::ceil(widest)) + 1;
}

class MessageDialog : public QDialog {
 public:
  MessageDialog(QWidget* parent, int escapeAnswer) : QDialog(parent), escape_(escapeAnswer) {}
  void reject() override { done(escape_); }

 protected:
  // Ctrl+C copies the caption and the text, as the desktop's own boxes do.
  void keyPressEvent(QKeyEvent* ev) override {
    if (ev == QKeySequence::Copy) {
      const QString caption = windowTitle();
      const QString text = property("messageText").toString();
      QApplication::clipboard()->setText(caption.isEmpty() ? text : caption + "\n\n" + text);
      return;
    }
    QDialog::keyPressEvent(ev);
  }

 private:
  int escape_;
};

int Answer(int result, unsigned style) {
  switch (result) {
    case IDOK:
    case IDCANCEL:
    case IDYES:
    case IDNO:
      return result;
    default:
      return DefaultMessageBoxAnswer(style);
  }
}

// A test's script works the real box.
int RunScripted(testhooks::MessageBoxCall call, testhooks::MessageBoxScript script) {
  QWidget* parent = call.owner != nullptr ? call.owner->Widget() : nullptr;
  const QPointer<QDialog> box = MakeMessageBox(parent, QString::fromStdString(call.text),
                                               QString::fromStdString(call.caption), call.style);
  QMetaObject::invokeMethod(
      box,
      [box, script = std::move(script)] {
        script(*box);
        if (box != nullptr && box->isVisible()) {
          testhooks::CountDialogFault();
          box->reject();
        }
      },
      Qt::QueuedConnection);
  call.answer = Answer(box->exec(), call.style);
  delete box.data();
  testhooks::RecordMessageBox(call);
  return call.answer;
}

}  // namespace

int CaptionWidthNeeded(const QWidget* box, const QString& caption) {
  if (caption.isEmpty()) return 0;
  // Title bars usually draw the caption bold; leave room for the window icon and the
  // window manager's buttons beside it.
  QFont title = box->font();
  title.setBold(true);
  return QFontMetrics(title).horizontalAdvance(caption) + 128;
}

QDialog* MakeMessageBox(QWidget* parent, const QString& text, const QString& caption,
                        unsigned style) {
  QString plain = text;
  plain.remove(QChar('\r'));
  auto* box = new MessageDialog(parent, EscapeAnswer(style));
  box->setObjectName(QStringLiteral("tessarin_msgbox"));
  box->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  box->setWindowTitle(caption);
  box->setProperty("messageText", plain);
  // A screen reader speaks the box by its text (many boxes have no caption) and its caption.
  box->setAccessibleName(plain.simplified());
  box->setAccessibleDescription(caption);
  QStyle* st = box->style();

  auto* grid = new QGridLayout(box);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  const int hspace =
      std::max(st->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, box), 12);
  const int vspace = std::max(st->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, box), 12);
  const int margin = std::max(st->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, box), 12);
  grid->setContentsMargins(margin, margin, margin, margin);
  grid->setHorizontalSpacing(hspace);
  grid->setVerticalSpacing(vspace);

  int iconWidth = 0;
  bool hasIcon = false;
  const QStyle::StandardPixmap pixmap = IconOf(style, hasIcon);
  if (hasIcon) {
    const int size = st->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    auto* icon = new QLabel(box);
    icon->setObjectName(QString::fromLatin1(kMessageBoxIconName));
    const QPixmap picture = st->standardIcon(pixmap, nullptr, box).pixmap(size, size);
    icon->setPixmap(picture);
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(icon, 0, 0, Qt::AlignTop);
    iconWidth = static_cast<int>(picture.deviceIndependentSize().width()) + hspace;
  }

  auto* label = new QLabel(box);
  label->setObjectName(QString::fromLatin1(kMessageBoxTextName));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(false);  // the lines are broken here, so that no word is ever cut
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label->setTextInteractionFlags(Qt::TextInteractionFlags(
      st->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, box)));
  label->setAccessibleName(plain);
  grid->addWidget(label, 0, hasIcon ? 1 : 0);

  // The text's width: its longest line, up to about sixty characters; wider when the caption
  // needs it, up to the width of the screen.
  const QFontMetrics fm(label->font());
  QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  const int screenWidth = screen != nullptr ? screen->availableGeometry().width() : 1024;
  const int hardLimit = std::max(200, screenWidth - 16 - 2 * margin - iconWidth);
  const int softLimit = std::min(hardLimit, std::max(320, fm.averageCharWidth() * 60));
  int width = std::min(LongestLine(plain, label->font()), softLimit);
  const int captionText = CaptionWidthNeeded(box, caption) - 2 * margin - iconWidth;
  width = std::max(width, std::min(captionText, hardLimit));
  label->setText(BreakLines(plain, label->font(), std::max(width, 1)));
  label->setMinimumWidth(width);

  auto* row = new QHBoxLayout;
  row->setSpacing(st->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, box));
  const bool center = st->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, box) != 0;
  row->addStretch(1);
  const std::vector<int> answers = AnswersOf(style);
  size_t defaultIndex = (style & MB_DEFBUTTON3) != 0 ? 2 : (style & MB_DEFBUTTON2) != 0 ? 1 : 0;
  if (defaultIndex >= answers.size()) defaultIndex = 0;
  QPushButton* defaultButton = nullptr;
  for (size_t i = 0; i < answers.size(); ++i) {
    auto* b = new QPushButton(ButtonText(answers[i]), box);
    b->setObjectName(QStringLiteral("tessarin_msgbox_button_%1").arg(answers[i]));
    b->setProperty("answer", answers[i]);
    b->setAutoDefault(true);  // the focused button is the default one
    const int answer = answers[i];
    QObject::connect(b, &QPushButton::clicked, box, [box, answer] { box->done(answer); });
    row->addWidget(b);
    if (i == defaultIndex) defaultButton = b;
  }
  if (center) row->addStretch(1);
  grid->addLayout(row, 1, 0, 1, hasIcon ? 2 : 1);
  defaultButton->setDefault(true);
  defaultButton->setFocus();
  grid->activate();  // the box takes its fixed size now, before it has a window
  // Qt places a box over its owner. An owner the window system has not shown yet (a file
  // named on the command line that cannot be read is told while the window is being placed)
  // has no place of its own, and the box would sit at the screen's top left: it is centred on
  // the screen, where a new window is put.
  const QWindow* ownerWindow = parent != nullptr ? parent->window()->windowHandle() : nullptr;
  if (parent != nullptr && screen != nullptr &&
      (ownerWindow == nullptr || !ownerWindow->isExposed())) {
    const QSize size = box->sizeHint();
    box->move(screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2));
  }
  return box;
}

namespace {

// The on-screen form of MessageBox: a test's script or answer when a test gave one, the
// standard-error form without a graphical application, else the box.
int ShowMessageBox(TWindow* owner, const char* text, const char* caption, unsigned style) {
  const testhooks::MessageBoxCall call{owner, text, caption, style & ~MB_MODELESS, 0};
  testhooks::MessageBoxScript script;
  if (testhooks::NextMessageBoxScript(script)) return RunScripted(call, std::move(script));
  int answer = 0;
  if (testhooks::NextMessageBoxAnswer(call, answer)) return answer;
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
    return MessageBoxToStandardError(text, caption, style);
  const QString qtext = QString::fromUtf8(text);
  const QString qcaption = QString::fromUtf8(caption);
  if ((style & MB_MODELESS) != 0) {
    QDialog* box = MakeMessageBox(nullptr, qtext, qcaption, style);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return IDOK;
  }
  QWidget* parent = owner != nullptr ? owner->Widget() : nullptr;
  const QPointer<QDialog> box = MakeMessageBox(parent, qtext, qcaption, style);
  const int result = box->exec();
  delete box.data();  // gone already when its owner went while it was open
  return Answer(result, style);
}

}  // namespace

void InstallMessageBoxWidget() { SetMessageBoxForm(&ShowMessageBox); }
