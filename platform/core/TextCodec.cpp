#include "platform/core/TextCodec.h"

#include <QHash>
#include <QStringDecoder>

#include <vector>

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes it leaves undefined, which are read
// as the C1 control of the same number (as Latin-1 does) so that they survive a round trip.
const char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char kBom[] = "\xEF\xBB\xBF";

// The characters the editor takes as the end of a paragraph, besides line feed and carriage
// return (QTextCursor::insertText splits at them).
bool IsOtherBreak(char16_t u) { return u == 0x2029 || u == 0xFDD0 || u == 0xFDD1; }

// A common edit script longer than this is not searched for: the lines between the first and
// the last difference then all count as edited. It bounds the time and memory of a save.
constexpr int kMaxEdits = 1000;

// For each line of `now`, whether it is an unchanged line of `was` and which one: the longest
// common subsequence of the two (Myers' O(ND) algorithm, after the common start and end).
std::vector<int> MatchLines(const QStringList& was, const QStringList& now) {
  const int n = static_cast<int>(was.size());
  const int m = static_cast<int>(now.size());
  std::vector<int> match(static_cast<size_t>(m), -1);
  int head = 0;
  while (head < n && head < m && was[head] == now[head]) {
    match[static_cast<size_t>(head)] = head;
    ++head;
  }
  int tail = 0;
  while (tail < n - head && tail < m - head && was[n - 1 - tail] == now[m - 1 - tail]) {
    match[static_cast<size_t>(m - 1 - tail)] = n - 1 - tail;
    ++tail;
  }
  const int a0 = head, b0 = head;
  const int N = n - head - tail, M = m - head - tail;
  if (N == 0 || M == 0) return match;

  std::vector<size_t> ha(static_cast<size_t>(N)), hb(static_cast<size_t>(M));
  for (int i = 0; i < N; ++i) ha[static_cast<size_t>(i)] = qHash(was[a0 + i]);
  for (int j = 0; j < M; ++j) hb[static_cast<size_t>(j)] = qHash(now[b0 + j]);
  auto same = [&](int x, int y) {
    return ha[static_cast<size_t>(x)] == hb[static_cast<size_t>(y)] && was[a0 + x] == now[b0 + y];
  };

  const int maxD = std::min(N + M, kMaxEdits);
  const int off = maxD + 1;
  std::vector<int> v(static_cast<size_t>(2 * maxD + 3), 0);
  std::vector<std::vector<int>> trace;  // v as it was before step d, for -d-1..d+1
  int found = -1;
  for (int d = 0; d <= maxD && found < 0; ++d) {
    trace.emplace_back(v.begin() + (off - d - 1), v.begin() + (off + d + 2));
    for (int k = -d; k <= d; k += 2) {
      int x = (k == -d || (k != d && v[off + k - 1] < v[off + k + 1])) ? v[off + k + 1]
                                                                       : v[off + k - 1] + 1;
      int y = x - k;
      while (x < N && y < M && same(x, y)) ++x, ++y;
      v[off + k] = x;
      if (x >= N && y >= M) {
        found = d;
        break;
      }
    }
  }
  if (found < 0) return match;  // too many edits: the middle counts as edited

  int x = N, y = M;
  for (int d = found; d > 0; --d) {
    const std::vector<int>& pv = trace[static_cast<size_t>(d)];
    auto at = [&](int k) { return pv[static_cast<size_t>(k + d + 1)]; };
    const int k = x - y;
    const int pk = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? k + 1 : k - 1;
    const int px = at(pk);
    const int py = px - pk;
    while (x > px && y > py) {
      --x, --y;
      match[static_cast<size_t>(b0 + y)] = a0 + x;
    }
    x = px, y = py;
  }
  while (x > 0 && y > 0) {
    --x, --y;
    match[static_cast<size_t>(b0 + y)] = a0 + x;
  }
  return match;
}

}  // namespace

QString DecodeText(const QByteArray& bytes, bool& utf8) {
  const bool bom = bytes.startsWith(kBom);
  // The decoder keeps what follows the mark as it is, a second mark included.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                   QStringDecoder::Flag::ConvertInitialBom);
  QString text = decoder.decode(bom ? bytes.mid(3) : bytes);
  if (!decoder.hasError()) {
    utf8 = true;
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

TextFile DecodeTextFile(const QByteArray& bytes) {
  TextFile file;
  const QString text = DecodeText(bytes, file.utf8);
  file.bom = file.utf8 && bytes.startsWith(kBom);
  file.lines.clear();
  QHash<QString, int> counts;
  int best = 0;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    qsizetype len = 0;
    if (u == '\r') len = (i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    else if (u == '\n' || IsOtherBreak(u)) len = 1;
    if (len == 0) continue;
    const QString br = text.mid(i, len);
    file.lines.append(text.mid(start, i - start));
    file.breaks.append(br);
    if (const int c = ++counts[br]; c > best) {
      best = c;
      file.mainBreak = br;
    }
    i += len - 1;
    start = i + 1;
  }
  file.lines.append(text.mid(start));
  return file;
}

QByteArray EncodeTextFile(const QStringList& lines, TextFile& file) {
  const std::vector<int> match = MatchLines(file.lines, lines);
  QStringList breaks;
  QString text;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 == lines.size()) break;
    // A line the user left as it was keeps the break that ended it.
    const int a = match[static_cast<size_t>(i)];
    const bool kept = a >= 0 && a < file.breaks.size();
    QString br = kept ? file.breaks[a] : file.mainBreak;
    // A lone carriage return, an empty line and a line feed would read back as one break and
    // lose the line. A file as read never has that; an edit can make it, and then the break
    // the edit chose becomes a carriage return and line feed.
    if (lines[i].isEmpty() && i > 0 && breaks.back() == QStringLiteral("\r") &&
        br.startsWith('\n')) {
      if (kept) {
        breaks.back() = QStringLiteral("\r\n");
        text += '\n';  // the text ends with that lone carriage return
      } else {
        br = QStringLiteral("\r\n");
      }
    }
    breaks.append(br);
    text += br;
  }
  // What is written now is what a later save compares with.
  file.lines = lines;
  file.breaks = std::move(breaks);
  QByteArray bytes = EncodeText(text, file.utf8);
  if (file.utf8 && file.bom) bytes.prepend(kBom);
  return bytes;
}
