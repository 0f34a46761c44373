#include "platform/qtcore/TextCodec.h"
#include "platform/core/Windows1252.h"

#include <QHash>
#include <QStringDecoder>

#include <vector>

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr char kBomLE[] = "\xFF\xFE";
constexpr char kBomBE[] = "\xFE\xFF";

bool IsUtf16(TextEncoding e) { return e == TextEncoding::Utf16LE || e == TextEncoding::Utf16BE; }

QByteArray ByteOrderMark(TextEncoding e) {
  switch (e) {
    case TextEncoding::Utf16LE:
      return QByteArray(kBomLE, 2);
    case TextEncoding::Utf16BE:
      return QByteArray(kBomBE, 2);
    case TextEncoding::Utf8:
      return QByteArray(kBom, 3);
    case TextEncoding::Windows1252:
      break;
  }
  return {};
}

// The UTF-16 text of `bytes` (no byte order mark) in the given byte order, when they are
// whole UTF-16: an even number of bytes and every surrogate in a pair. A lone surrogate could
// not be shown or saved as it is, so such bytes are no UTF-16 text.
bool DecodeUtf16(const QByteArray& bytes, bool bigEndian, QString& text) {
  if (bytes.size() % 2 != 0) return false;
  text.resize(bytes.size() / 2);
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const unsigned hi = b[2 * i + (bigEndian ? 0 : 1)];
    const unsigned lo = b[2 * i + (bigEndian ? 1 : 0)];
    out[i] = static_cast<char16_t>(hi << 8 | lo);
  }
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (QChar::isHighSurrogate(out[i]) && i + 1 < text.size() && QChar::isLowSurrogate(out[i + 1]))
      ++i;
    else if (QChar::isSurrogate(out[i])) return false;
  }
  return true;
}

QByteArray EncodeUtf16(QStringView text, bool bigEndian) {
  QByteArray out(text.size() * 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    out[2 * i + (bigEndian ? 0 : 1)] = static_cast<char>(u >> 8);
    out[2 * i + (bigEndian ? 1 : 0)] = static_cast<char>(u & 0xFF);
  }
  return out;
}

// The number of bytes QString::toUtf8 writes for `text`: it writes a lone surrogate as "?".
qsizetype Utf8Size(QStringView text) {
  qsizetype n = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t u = text[i].unicode();
    if (u < 0x80) {
      n += 1;
    } else if (u < 0x800) {
      n += 2;
    } else if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
               QChar::isLowSurrogate(text[i + 1].unicode())) {
      n += 4;
      ++i;
    } else {
      n += QChar::isSurrogate(u) ? 1 : 3;
    }
  }
  return n;
}

// The characters the editor takes as the end of a paragraph, besides line feed and carriage
// return (QTextCursor::insertText splits at them).
bool IsOtherBreak(char16_t u) { return u == 0x2029 || u == 0xFDD0 || u == 0xFDD1; }

// A common edit script longer than this is not searched for: the lines between the first and
// the last difference then all count as edited. It bounds the time and memory of a save.
constexpr int kMaxEdits = 1000;

// Matches the lines that was and now begin with alike; returns how many.
int MatchCommonStart(const QStringList& was, const QStringList& now, std::vector<int>& match) {
  const int n = static_cast<int>(was.size());
  const int m = static_cast<int>(now.size());
  int head = 0;
  while (head < n && head < m && was[head] == now[head]) {
    match[static_cast<size_t>(head)] = head;
    ++head;
  }
  return head;
}

// Matches the lines that was and now end with alike, not reaching into the first head lines;
// returns how many.
int MatchCommonEnd(const QStringList& was, const QStringList& now, int head,
                   std::vector<int>& match) {
  const int n = static_cast<int>(was.size());
  const int m = static_cast<int>(now.size());
  int tail = 0;
  while (tail < n - head && tail < m - head && was[n - 1 - tail] == now[m - 1 - tail]) {
    match[static_cast<size_t>(m - 1 - tail)] = n - 1 - tail;
    ++tail;
  }
  return tail;
}

// The lines of was and now between their common start and end: n and m lines from line
// `from` on, compared by their hashes first.
struct MiddleLines {
  MiddleLines(const QStringList& wasLines, const QStringList& nowLines, int start, int wasCount,
              int nowCount)
      : was(wasLines), now(nowLines), from(start), n(wasCount), m(nowCount) {
    ha.reserve(static_cast<size_t>(n));
    hb.reserve(static_cast<size_t>(m));
    for (int i = 0; i < n; ++i) ha.push_back(qHash(was[from + i]));
    for (int j = 0; j < m; ++j) hb.push_back(qHash(now[from + j]));
  }
  bool Same(int x, int y) const {
    return ha[static_cast<size_t>(x)] == hb[static_cast<size_t>(y)] &&
           was[from + x] == now[from + y];
  }

  const QStringList& was;
  const QStringList& now;
  const int from;
  const int n;
  const int m;
  std::vector<size_t> ha;
  std::vector<size_t> hb;
};

// Whether the path of d edits on diagonal k comes down from diagonal k + 1 (a line of now
// inserted) rather than across from k - 1 (a line of was deleted), given how far the paths of
// d - 1 edits on those diagonals reach.
bool FromAbove(int k, int d, int reachBelow, int reachAbove) {
  return k == -d || (k != d && reachBelow < reachAbove);
}

// Myers' forward pass: for d = 0, 1, ... the furthest reach of a path of d edits on each
// diagonal. Keeps the reaches as they were before each step, for the diagonals -d-1..d+1, in
// trace. Returns the edits of the shortest script, or -1 when it takes more than kMaxEdits.
int ShortestEdits(const MiddleLines& mid, std::vector<std::vector<int>>& trace) {
  const int maxD = std::min(mid.n + mid.m, kMaxEdits);
  const int off = maxD + 1;
  std::vector<int> v(static_cast<size_t>(2 * maxD + 3), 0);
  for (int d = 0; d <= maxD; ++d) {
    trace.emplace_back(v.begin() + (off - d - 1), v.begin() + (off + d + 2));
    for (int k = -d; k <= d; k += 2) {
      int x = FromAbove(k, d, v[off + k - 1], v[off + k + 1]) ? v[off + k + 1] : v[off + k - 1] + 1;
      int y = x - k;
      while (x < mid.n && y < mid.m && mid.Same(x, y)) ++x, ++y;
      v[off + k] = x;
      if (x >= mid.n && y >= mid.m) return d;
    }
  }
  return -1;
}

// Matches the lines of the run of equal lines that ends at (x, y) and begins at (x0, y0) or
// where one of them is reached.
void MatchRun(const MiddleLines& mid, int x, int y, int x0, int y0, std::vector<int>& match) {
  while (x > x0 && y > y0) {
    --x, --y;
    match[static_cast<size_t>(mid.from + y)] = mid.from + x;
  }
}

// Walks the shortest script of edits back from the end, matching the lines of each run of
// equal lines it passes.
void MatchAlongScript(const MiddleLines& mid, const std::vector<std::vector<int>>& trace, int edits,
                      std::vector<int>& match) {
  int x = mid.n, y = mid.m;
  for (int d = edits; d > 0; --d) {
    const std::vector<int>& pv = trace[static_cast<size_t>(d)];
    auto at = [&](int k) { return pv[static_cast<size_t>(k + d + 1)]; };
    const int k = x - y;
    const int pk = FromAbove(k, d, at(k - 1), at(k + 1)) ? k + 1 : k - 1;
    const int px = at(pk);
    const int py = px - pk;
    MatchRun(mid, x, y, px, py, match);
    x = px, y = py;
  }
  MatchRun(mid, x, y, 0, 0, match);
}

// For each line of `now`, whether it is an unchanged line of `was` and which one: the longest
// common subsequence of the two (Myers' O(ND) algorithm, after the common start and end).
std::vector<int> MatchLines(const QStringList& was, const QStringList& now) {
  const int n = static_cast<int>(was.size());
  const int m = static_cast<int>(now.size());
  std::vector<int> match(static_cast<size_t>(m), -1);
  const int head = MatchCommonStart(was, now, match);
  const int tail = MatchCommonEnd(was, now, head, match);
  if (n - head - tail == 0 || m - head - tail == 0) return match;

  const MiddleLines mid(was, now, head, n - head - tail, m - head - tail);
  std::vector<std::vector<int>> trace;
  const int edits = ShortestEdits(mid, trace);
  // With too many edits the middle counts as edited.
  if (edits >= 0) MatchAlongScript(mid, trace, edits, match);
  return match;
}

}  // namespace

QString DecodeText(const QByteArray& bytes, TextEncoding& encoding) {
  QString text;
  for (const TextEncoding e : {TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
    if (bytes.startsWith(ByteOrderMark(e)) &&
        DecodeUtf16(bytes.mid(2), e == TextEncoding::Utf16BE, text)) {
      encoding = e;
      return text;
    }
  }
  const bool bom = bytes.startsWith(kBom);
  // The decoder keeps what follows the mark as it is, a second mark included.
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  text = decoder.decode(bom ? bytes.mid(3) : bytes);
  if (!decoder.hasError()) {
    encoding = TextEncoding::Utf8;
    return text;
  }
  encoding = TextEncoding::Windows1252;
  text.clear();
  text.reserve(bytes.size());
  for (const char c : bytes) {
    text.append(QChar(static_cast<char16_t>(cp1252::ToUnicode(static_cast<unsigned char>(c)))));
  }
  return text;
}

QByteArray EncodeText(QStringView text, TextEncoding& encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return text.toUtf8();
    case TextEncoding::Utf16LE:
      return EncodeUtf16(text, false);
    case TextEncoding::Utf16BE:
      return EncodeUtf16(text, true);
    case TextEncoding::Windows1252:
      break;
  }
  QByteArray out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    const int b = cp1252::FromUnicode(ch.unicode());
    if (b < 0) {
      encoding = TextEncoding::Utf8;
      return text.toUtf8();
    }
    out.append(static_cast<char>(b));
  }
  // Bytes that a reader would take for UTF-8 or UTF-16 (an edit removed the bytes that made the
  // file Windows-1252, or it now begins with "\xFF\xFE") would read back as other characters.
  // Pure ASCII reads back the same either way.
  TextEncoding read = TextEncoding::Windows1252;
  if (DecodeText(out, read) != text) {
    encoding = TextEncoding::Utf8;
    return text.toUtf8();
  }
  return out;
}

qsizetype EncodedSize(QStringView text, TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return Utf8Size(text);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
      return text.size() * 2;
    case TextEncoding::Windows1252:
      break;
  }
  // Whether the text stays Windows-1252 depends on all of its bytes.
  return EncodeText(text, encoding).size();
}

TextFile DecodeTextFile(const QByteArray& bytes) {
  TextFile file;
  const QString text = DecodeText(bytes, file.encoding);
  file.bom =
      IsUtf16(file.encoding) || (file.encoding == TextEncoding::Utf8 && bytes.startsWith(kBom));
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
  QByteArray bytes = EncodeText(text, file.encoding);
  // A reader takes a first U+FEFF for the file's mark and leaves it out of the text; a text
  // that begins with one keeps it behind a mark of the file's own.
  if (file.encoding == TextEncoding::Utf8 && text.startsWith(QChar(0xFEFF))) file.bom = true;
  // (A Windows-1252 file that became UTF-8 has no mark otherwise, as it had none.)
  if (file.bom) bytes.prepend(ByteOrderMark(file.encoding));
  return bytes;
}

bool HoldsZeroCharacter(const TextFile& file) {
  for (const QString& line : file.lines)
    if (line.contains(QChar(0))) return true;
  return false;
}

qsizetype SavedSize(const QStringList& lines, const TextFile& file) {
  // The breaks of unchanged lines are kept, so only the encoding itself gives the exact size.
  TextFile copy = file;
  return EncodeTextFile(lines, copy).size();
}
