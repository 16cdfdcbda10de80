// nrbf-dump FILE: prints a record file as JSON, or the reader's error (exit 1) when it is malformed.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "engine/formats/nrbf.h"
#include "engine/formats/nrbf_json.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: nrbf-dump FILE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "nrbf-dump: cannot open " << argv[1] << "\n";
    return 1;
  }
  // Record files are small; the reader's own limits bound what a hostile file can make it build.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto graph = engine::nrbf::ReadNrbf(bytes);
  if (!graph) {
    std::cerr << "nrbf-dump: " << argv[1] << ": " << graph.error().Message() << "\n";
    return 1;
  }
  std::cout << engine::nrbf::GraphToJson(graph.value()) << "\n";
  return 0;
}
