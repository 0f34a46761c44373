/*
 * Examines and changes the case of UTF-8 text by whole Unicode characters, and finds the part of a
 * word inside its surrounding punctuation. Texts go through QString; results are cut to the
 * caller's buffer by CopyUtf8, while CoreOfWord answers in byte offsets.
 */
#include "platform/core/TextCase.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cctype>

#include "platform/core/Utf8.h"

TextCaseInfo CaseOfText(const char* utf8) {
  TextCaseInfo info;
  const QList<uint> chars = QString::fromUtf8(utf8).toUcs4();
  for (qsizetype i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (!QChar::isLetter(c)) continue;
    ++info.letters;
    const bool up = QChar::isUpper(c) || QChar::isTitleCase(c);
    // A letter without case, such as a Chinese one, counts in letters but in neither upper nor
    // lower.
    if (up) ++info.upper;
    else if (QChar::isLower(c)) ++info.lower;
    if (i == 0) info.firstUpper = up;
  }
  return info;
}

void CapitaliseText(const char* utf8, char* out, int outSize) {
  if (outSize < 1) return;
  QList<uint> chars = QString::fromUtf8(utf8).toUcs4();
  // Title case differs from upper case for digraphs: U+01C6 becomes U+01C5, not U+01C4.
  if (!chars.isEmpty()) chars[0] = QChar::toTitleCase(static_cast<char32_t>(chars[0]));
  CopyUtf8(QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), chars.size())
               .toUtf8(),
           out, outSize);
}

void UpperCaseText(const char* utf8, char* out, int outSize) {
  if (outSize < 1) return;
  // The text can grow, as "ß" becomes "SS".
  CopyUtf8(QString::fromUtf8(utf8).toUpper().toUtf8(), out, outSize);
}

WordCore CoreOfWord(const char* utf8, int len) {
  WordCore core{-1, -1};
  for (int at = 0; at < len;) {
    const unsigned char b = static_cast<unsigned char>(utf8[at]);
    const int n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    const int end = std::min(at + n, len);
    bool letterOrDigit = false;
    if (b < 0x80) {
      letterOrDigit = std::isalnum(b) != 0;
    } else {
      const QString ch = QString::fromUtf8(utf8 + at, end - at);
      const QList<uint> code = ch.toUcs4();
      letterOrDigit = code.size() == 1 && QChar::isLetterOrNumber(static_cast<char32_t>(code[0]));
    }
    if (letterOrDigit) {
      if (core.from < 0) core.from = at;
      // Moving the end at each letter or digit keeps inner punctuation: "(don't)" gives 1 to 6.
      core.to = end;
    }
    at = end;
  }
  if (core.from < 0) return {0, len};
  return core;
}
