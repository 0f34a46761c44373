// The floor of bench_generate: every combination of a few word lists within a fixed text, with
// nested loops (one level a place, the last place changing fastest), memcpy into a buffer and
// one write per buffer. Each level copies its text and word once into the line; the innermost
// copies the whole line into the buffer. Shared by the floor program and the benchmark's
// in-process item, so that the two differ by a program's start only.
#pragma once

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace bench {

struct Piece {
  std::string text;                // fixed text written before the place
  std::vector<std::string> words;  // the place's words (none for the text after the last)
};

class FloorWriter {
 public:
  FloorWriter(const std::vector<Piece>& pieces, int fd) : pieces_(pieces), fd_(fd) {}
  // Writes every combination as a line.
  void Run() {
    Expand(0, 0);
    (void)!::write(fd_, buf_, len_);
    len_ = 0;
  }

 private:
  void Expand(size_t place, size_t at) {
    const Piece& piece = pieces_[place];
    std::memcpy(line_ + at, piece.text.data(), piece.text.size());
    at += piece.text.size();
    if (place + 1 == pieces_.size()) {
      line_[at++] = '\n';
      if (len_ + at > sizeof buf_) {
        (void)!::write(fd_, buf_, len_);
        len_ = 0;
      }
      std::memcpy(buf_ + len_, line_, at);
      len_ += at;
      return;
    }
    for (const std::string& w : piece.words) {
      std::memcpy(line_ + at, w.data(), w.size());
      Expand(place + 1, at + w.size());
    }
  }

  const std::vector<Piece>& pieces_;
  int fd_;
  char line_[4096];  // the bench's sentences are far shorter
  char buf_[1 << 16];
  size_t len_ = 0;
};

}  // namespace bench
