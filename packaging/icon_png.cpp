// Writes the program's 32 x 32 icon as a PNG of the size given, each pixel a square block, so
// that desktops that want a large icon show the same picture sharp instead of a blurred one.
//   icon_png SIZE OUT.png
#include <QImage>

#include <cstdio>
#include <cstdlib>

#include "resources/icon_1.xpm"

int main(int argc, char** argv) {
  const int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size <= 0) {
    std::fputs("Usage: icon_png SIZE OUT.png\n", stderr);
    return 2;
  }
  const QImage icon(icon_1_xpm);
  if (icon.isNull() || !icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                            .convertToFormat(QImage::Format_ARGB32)
                            .save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "icon_png: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
