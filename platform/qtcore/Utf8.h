// Copying UTF-8 text into the program's fixed buffers.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include "base/Utf8Cut.h"

#include <cstring>
#include <string>

// Copies a UTF-8 text into buf of max bytes (at least 1): at most max - 1 bytes, never a split
// character, and a terminator. Returns the bytes copied.
inline int CopyUtf8(const QByteArray& text, char* buf, int max) {
  const int n = Utf8Keep(text.constData(), static_cast<int>(text.size()), max - 1);
  std::memcpy(buf, text.constData(), static_cast<size_t>(n));
  buf[n] = '\0';
  return n;
}

// The text of UTF-8 bytes, every character kept: QString::fromUtf8 drops a leading U+FEFF,
// which in the editor's text is a character of the text (a file's own mark is handled apart).
inline QString Utf8Text(const char* text) {
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return decoder.decode(QByteArrayView(text));
}
