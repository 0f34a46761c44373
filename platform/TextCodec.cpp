#include "platform/TextCodec.h"

#include <QStringDecoder>

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes it leaves undefined, which are read
// as the C1 control of the same number (as Latin-1 does) so that they survive a round trip.
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString DecodeText(const QByteArray& bytes, bool& utf8) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder.decode(bytes);
  if (!decoder.hasError()) {
    utf8 = true;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
  }
  utf8 = false;
  text.clear();
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80 && b < 0xA0 && kHigh[b - 0x80] != 0)
      text.append(QChar(kHigh[b - 0x80]));
    else
      text.append(QChar(b));
  }
  return text;
}

QByteArray EncodeText(const QString& text, bool& utf8) {
  if (utf8) return text.toUtf8();
  QByteArray out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF) || (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80] == 0)) {
      out.append(static_cast<char>(u));
      continue;
    }
    int found = -1;
    for (int i = 0; i < 32; ++i)
      if (kHigh[i] == u) found = i;
    if (found < 0) {
      utf8 = true;
      return text.toUtf8();
    }
    out.append(static_cast<char>(0x80 + found));
  }
  return out;
}
