// Writes the conversion tables of one Windows ANSI code page as a C++ header, by asking the
// platform's own conversions for every case: WideCharToMultiByte for each of the 65,536 UTF-16
// code units and MultiByteToWideChar for every byte and every pair of bytes. Run under Wine, whose
// conversions are an implementation of these calls independent of ours. Before it writes
// anything it checks that the byte sequences follow the one decoding rule the emulated platform
// implements (platform_code_page.cpp), and stops with the first case that does not.
//
// With --rows, it writes instead the code page's rows of the hosts' decoding table
// (decoding_rows.h).
//
// Usage: code_page_tables.exe CODE_PAGE OUTPUT.h
//        code_page_tables.exe --rows CODE_PAGE OUTPUT.json

#include <cstdio>
#include <string>

#include "decoding_rows.h"
#include "platform_code_page.h"
#include "table_header.h"

using orv::codepages::Stop;

int main(int argc, char** argv) {
  const bool rows = argc == 4 && std::string(argv[1]) == "--rows";
  if (argc != 3 && !rows) Stop("usage: code_page_tables.exe [--rows] CODE_PAGE OUTPUT");
  const orv::codepages::Info info = orv::codepages::ReadInfo(static_cast<UINT>(std::stoul(argv[rows ? 2 : 1])));
  const std::string text = rows ? orv::codepages::DecodingRows(info) + "\n" : orv::codepages::TableHeader(info);
  std::FILE* out = std::fopen(argv[rows ? 3 : 2], "wb");
  if (out == nullptr) Stop(std::string("cannot create ") + argv[rows ? 3 : 2]);
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) Stop("cannot write the output");
  return 0;
}
