#include "platform/DocumentCopy.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

bool DocumentCopy::Holds(const QTextDocument* doc) const {
  // (The document's count of characters is not asked: it is a walk down its tree.)
  return read_ && Lines() == doc->blockCount();
}

void DocumentCopy::Read(const QTextDocument* doc) {
  text_.clear();
  text_.reserve(doc->characterCount());
  starts_.clear();
  starts_.reserve(static_cast<size_t>(doc->blockCount()));
  // Each line exactly as typed (QTextDocument::toPlainText would turn non-breaking spaces
  // into blanks).
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (!starts_.empty()) text_ += '\n';
    starts_.push_back(static_cast<int>(text_.size()));
    text_ += b.text();
  }
  if (starts_.empty()) starts_.push_back(0);
  SetPosStarts(0);
  hint_ = 0;
  read_ = true;
}

void DocumentCopy::Replace(int a, int b, const QString& with) {
  if (!read_) return;
  // The lines that started inside [a, b) (behind one of its line breaks) are gone; those
  // after it move by the change in length; each line break of with starts a line.
  const int first = LineOfQt(a) + 1;
  const int last = LineOfQt(b) + 1;
  starts_.erase(starts_.begin() + first, starts_.begin() + last);
  const int delta = static_cast<int>(with.size()) - (b - a);
  for (auto it = starts_.begin() + first; it != starts_.end(); ++it) *it += delta;
  std::vector<int> added;
  for (int i = 0; i < with.size(); ++i)
    if (with[i] == '\n') added.push_back(a + i + 1);
  starts_.insert(starts_.begin() + first, added.begin(), added.end());
  text_.replace(a, b - a, with);
  SetPosStarts(static_cast<size_t>(first));
  hint_ = first - 1;
}

int DocumentCopy::ToQt(int pos) const {
  if (pos <= 0) return 0;
  const int line = LineOfPos(pos);
  return Start(line) + std::clamp(pos - posStarts_[static_cast<size_t>(line)], 0, Length(line));
}

int DocumentCopy::Last(const std::vector<int>& v, int key) const {
  const int n = static_cast<int>(v.size());
  int h = std::clamp(hint_, 0, n - 1);
  const auto at = [&v](int i) { return v[static_cast<size_t>(i)]; };
  if (at(h) <= key) {
    // Most lookups go forward from the last one: a few steps find them.
    for (int step = 0; step < 4 && h + 1 < n && at(h + 1) <= key; ++step) ++h;
    if (h + 1 == n || at(h + 1) > key) return hint_ = h;
  } else if (h > 0 && at(h - 1) <= key) {
    return hint_ = h - 1;
  }
  const auto it = std::upper_bound(v.begin(), v.end(), key);
  hint_ = std::max(0, static_cast<int>(it - v.begin()) - 1);
  return hint_;
}

void DocumentCopy::SetPosStarts(size_t from) {
  posStarts_.resize(starts_.size());
  for (size_t i = from; i < starts_.size(); ++i) posStarts_[i] = starts_[i] + static_cast<int>(i);
}
