// tessarin-gallery OUTDIR: writes a PNG of every dialog and every message box of the program
// into OUTDIR (dialog-NAME.png, box-NN-NAME.png), rendered as the check sees them. Run it
// through tools/gallery.sh, which builds it; QT_SCALE_FACTOR=2 gives the pictures at scale 2.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QImage>

#include <cstdio>
#include <memory>

#include "platform/Dialog.h"
#include "resources/Resources.h"
#include "tools/gallery/Gallery.h"

namespace {

bool Save(QWidget* window, const QDir& dir, const QString& name) {
  window->show();
  QApplication::processEvents();
  const QString path = dir.filePath(name);
  const bool ok = Picture(window).save(path, "PNG");
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toLocal8Bit().constData());
  window->hide();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessarin"));
  InstallProgramResources();
  QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "%s: cannot make the folder %s\n", argv[0], argv[1]);
    return 1;
  }
  int failed = 0;
  for (const DialogTemplate& t : AllDialogTemplates()) {
    const std::unique_ptr<TDialog> dialog = MakeSampleDialog(t.name);
    if (dialog == nullptr ||
        !Save(dialog->Dialog(), dir, QStringLiteral("dialog-%1.png").arg(t.name)))
      ++failed;
  }
  int n = 0;
  for (const MessageSample& sample : MessageSamples()) {
    const std::unique_ptr<QDialog> box(MakeSampleBox(sample));
    const QString name =
        QStringLiteral("box-%1-%2.png").arg(++n, 2, 10, QChar('0')).arg(sample.name);
    if (!Save(box.get(), dir, name)) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
