// Copying UTF-8 text into the program's fixed buffers.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <string>

// The number of bytes of a text of len bytes to keep within max bytes: never a split character.
inline int Utf8Keep(const char* text, int len, int max) {
  int n = std::min(len, max);
  while (n > 0 && n < len && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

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
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                   QStringDecoder::Flag::ConvertInitialBom);
  return decoder.decode(QByteArrayView(text));
}
