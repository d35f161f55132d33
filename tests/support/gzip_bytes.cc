/*
 * Wraps bytes in a gzip container without compressing them, as stored blocks closed by checksum
 * and length, and tells whether the inflater names a library.
 */
#include "support/gzip_bytes.h"

#include <cstdint>
#include <string_view>

#include "logs/gzip_inflate.h"

namespace ornix::test_support {

namespace {

uint32_t crc32Of(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char c : bytes) {
    crc ^= static_cast<unsigned char>(c);
    // The subtraction gives all ones for a set low bit, else zero, so no branch is needed.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void appendLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

// blockSize must be 1 to 65535: zero never advances, and a block's length field has two bytes. Ten
// bytes at 4 give blocks of 4, 4 and 2.
std::string gzipStored(std::string_view bytes, size_t blockSize) {
  // Magic, deflate, no flags, no time, no extra flags, "unknown" system.
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\xff", 10);
  size_t at = 0;
  // Tested last, so empty input still gets its one final block.
  do {
    const size_t length = bytes.size() - at < blockSize ? bytes.size() - at : blockSize;
    const bool last = at + length == bytes.size();
    out += static_cast<char>(last ? 1 : 0);  // BFINAL, BTYPE 00: stored
    appendLittleEndian(out, static_cast<uint32_t>(length), 2);
    appendLittleEndian(out, static_cast<uint32_t>(~length & 0xFFFF), 2);
    out.append(bytes.substr(at, length));
    at += length;
  } while (at < bytes.size());
  appendLittleEndian(out, crc32Of(bytes), 4);
  appendLittleEndian(out, static_cast<uint32_t>(bytes.size()), 4);
  return out;
}

bool buildReadsGzip() { return std::string_view(GzipInflate::library()) != "none"; }

}  // namespace ornix::test_support
