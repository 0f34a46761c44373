/*
 * Decodes UTF-8 to examine or change letter case and hands changed text to CopyUtf8. Where single
 * characters matter it works on UCS-4 code points, so a letter beyond U+FFFF is not split into two
 * surrogates.
 */
#include "platform/qtcore/TextCase.h"

#include <QList>
#include <QString>

#include "platform/qtcore/Utf8.h"

TextCaseInfo CaseOfText(const char* utf8) {
  TextCaseInfo info;
  const QList<uint> chars = QString::fromUtf8(utf8).toUcs4();
  for (qsizetype i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (!QChar::isLetter(c)) continue;
    ++info.letters;
    const bool up = QChar::isUpper(c) || QChar::isTitleCase(c);
    if (up) ++info.upper;
    else if (QChar::isLower(c)) ++info.lower;
    if (i == 0) info.firstUpper = up;
  }
  return info;
}

void CapitaliseText(const char* utf8, char* out, int outSize) {
  if (outSize < 1) return;
  QList<uint> chars = QString::fromUtf8(utf8).toUcs4();
  // This maps one code point to one: U+01C6 becomes the title-case U+01C5, not the capital U+01C4.
  if (!chars.isEmpty()) chars[0] = QChar::toTitleCase(static_cast<char32_t>(chars[0]));
  CopyUtf8(QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size())
               .toUtf8(),
           out, outSize);
}

void UpperCaseText(const char* utf8, char* out, int outSize) {
  if (outSize < 1) return;
  CopyUtf8(QString::fromUtf8(utf8).toUpper().toUtf8(), out, outSize);
}
