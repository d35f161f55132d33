// gzipStored: gzip data made without a compressor, for the tests of
// compressed logs: whole members, and cut or corrupt ones made from them;
// and whether the build reads them at all.
#ifndef ORNIX_TESTS_SUPPORT_GZIP_BYTES_H_
#define ORNIX_TESTS_SUPPORT_GZIP_BYTES_H_

#include <string>
#include <string_view>

namespace ornix::test_support {

// One gzip member holding `bytes` in stored (uncompressed) deflate blocks of
// at most `blockSize` bytes, with the CRC-32 and length of `bytes` in its
// trailer (the last 8 bytes).
std::string gzipStored(std::string_view bytes, size_t blockSize = 65535);

// False in a build made without a gzip library, whose tests of compressed
// logs skip.
bool buildReadsGzip();

}  // namespace ornix::test_support

#endif  // ORNIX_TESTS_SUPPORT_GZIP_BYTES_H_
