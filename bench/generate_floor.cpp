// The floor program of bench_generate: a plain C++ program that writes every combination of a
// few word lists within a fixed text (bench/GenerateFloor.h) to standard output. It is started
// as the tool is, so that both pay a program's start. Usage:
//   bench_generate_floor FILE
// FILE holds one piece a line: "=TEXT" is fixed text, "*W1<TAB>W2..." the words one place takes
// in turn. Without FILE it returns 2 at once: the start of a plain C++ program alone.
#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/GenerateFloor.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = ::open(argv[1], O_RDONLY);
  if (fd < 0) return 1;
  std::string in;
  char chunk[4096];
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) in.append(chunk, size_t(n));
  ::close(fd);
  std::vector<bench::Piece> pieces;
  bench::Piece piece;
  for (size_t at = 0; at < in.size();) {
    size_t end = in.find('\n', at);
    if (end == std::string::npos) end = in.size();
    const std::string line = in.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    if (line[0] == '=') {
      piece.text = line.substr(1);
      continue;
    }
    for (size_t w = 1; w <= line.size();) {
      size_t tab = line.find('\t', w);
      if (tab == std::string::npos) tab = line.size();
      piece.words.push_back(line.substr(w, tab - w));
      w = tab + 1;
    }
    pieces.push_back(piece);
    piece = bench::Piece{};
  }
  pieces.push_back(piece);
  const auto writer = std::make_unique<bench::FloorWriter>(pieces, 1);
  writer->Run();
  return 0;
}
