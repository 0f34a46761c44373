// The remembered settings, on QSettings.
#include "platform/Settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>

namespace {

// One line on standard error per kind of trouble and run: a broken file is not worth more.
void TellOnce(bool& told, const char* what, const QString& path) {
  if (told) return;
  told = true;
  std::fprintf(stderr, "tessarin: %s %s; the settings are left as they are\n", what,
               path.toLocal8Bit().constData());
}

bool toldRead = false;
bool toldWrite = false;
// A file found broken stays so for the run: Qt keeps a file it parsed once and may not report
// the error again.
QString brokenPath;

// Reading: a file that cannot be parsed, or a folder in the file's place, is no settings file.
bool Readable(QSettings& settings, const QString& path) {
  const QFileInfo info(path);
  if (path == brokenPath || (info.exists() && !info.isFile()) ||
      settings.status() != QSettings::NoError) {
    brokenPath = path;
    TellOnce(toldRead, "ignores the settings file it cannot read:", path);
    return false;
  }
  return true;
}

void Written(QSettings& settings, const QString& path) {
  settings.sync();
  if (settings.status() != QSettings::NoError || !QFileInfo(path).isFile())
    TellOnce(toldWrite, "cannot write its settings to", path);
}

QString Path() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/tessarin/tessarin.conf");
}

}  // namespace

std::string SettingsPath() { return Path().toStdString(); }

int GetSettingInt(const char* key, int defaultValue) {
  const QString path = Path();
  QSettings settings(path, QSettings::IniFormat);
  if (!Readable(settings, path)) return defaultValue;
  bool ok = false;
  const int value = settings.value(QString::fromUtf8(key)).toInt(&ok);
  return ok ? value : defaultValue;
}

void SetSettingInt(const char* key, int value) {
  const QString path = Path();
  QSettings settings(path, QSettings::IniFormat);
  // A file that could not be read is not replaced: the user may want to mend it.
  if (!Readable(settings, path)) return;
  settings.setValue(QString::fromUtf8(key), value);
  Written(settings, path);
}

std::vector<std::string> GetSettingList(const char* key) {
  const QString path = Path();
  QSettings settings(path, QSettings::IniFormat);
  std::vector<std::string> values;
  if (!Readable(settings, path)) return values;
  for (const QString& v : settings.value(QString::fromUtf8(key)).toStringList())
    if (!v.isEmpty()) values.push_back(v.toStdString());
  return values;
}

void SetSettingList(const char* key, const std::vector<std::string>& values) {
  const QString path = Path();
  QSettings settings(path, QSettings::IniFormat);
  if (!Readable(settings, path)) return;
  QStringList list;
  for (const std::string& v : values) list << QString::fromStdString(v);
  settings.setValue(QString::fromUtf8(key), list);
  Written(settings, path);
}

bool GetWindowPlace(WindowPlace& place) {
  const QString path = Path();
  QSettings settings(path, QSettings::IniFormat);
  if (!Readable(settings, path)) return false;
  settings.beginGroup(QStringLiteral("Window"));
  const QVariant x = settings.value(QStringLiteral("x")), y = settings.value(QStringLiteral("y")),
                 w = settings.value(QStringLiteral("width")),
                 h = settings.value(QStringLiteral("height"));
  bool ok[4] = {};
  WindowPlace p;
  p.x = x.toInt(&ok[0]);
  p.y = y.toInt(&ok[1]);
  p.width = w.toInt(&ok[2]);
  p.height = h.toInt(&ok[3]);
  p.maximized = settings.value(QStringLiteral("maximized")).toBool();
  if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || p.width < 1 || p.height < 1) return false;
  place = p;
  return true;
}

void SetWindowPlace(const WindowPlace& place) {
  const QString path = Path();
  QSettings settings(path, QSettings::IniFormat);
  if (!Readable(settings, path)) return;
  settings.beginGroup(QStringLiteral("Window"));
  settings.setValue(QStringLiteral("x"), place.x);
  settings.setValue(QStringLiteral("y"), place.y);
  settings.setValue(QStringLiteral("width"), place.width);
  settings.setValue(QStringLiteral("height"), place.height);
  settings.setValue(QStringLiteral("maximized"), place.maximized);
  settings.endGroup();
  Written(settings, path);
}

void ForgetSettingsWarnings() {
  toldRead = toldWrite = false;
  brokenPath.clear();
}
