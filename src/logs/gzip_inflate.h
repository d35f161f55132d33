// GzipInflate: the decompressor of gzip data, one member at a time, over
// whichever library the build found (ISA-L's igzip, or zlib: see
// docs/log_formats.md for the measured speeds). Owns the library's state
// and the words for what it finds damaged; where the bytes come from and
// what follows a member is gzip_log's.
#ifndef ORNIX_LOGS_GZIP_INFLATE_H_
#define ORNIX_LOGS_GZIP_INFLATE_H_

#include <cstddef>
#include <memory>

namespace ornix {

class GzipInflate {
 public:
  GzipInflate();
  ~GzipInflate();
  GzipInflate(const GzipInflate&) = delete;
  GzipInflate& operator=(const GzipInflate&) = delete;

  enum class Status {
    kGoing,      // give more input or more room
    kMemberEnd,  // a whole member is done, its checksum and length right
    kDamaged,    // the data is not gzip or is corrupt: see damage()
  };
  struct Step {
    size_t read = 0;     // bytes of `in` used
    size_t written = 0;  // bytes put into `out`
    Status status = Status::kGoing;
  };

  // Decompresses the gzip member that starts (or goes on) at `in` into
  // `out`, as far as either goes. A step that reads and writes nothing
  // while going needs more input. Input the library takes in stays taken:
  // the next call goes on after `read` bytes. After kMemberEnd the bytes
  // after `read` belong to whatever follows the member; call reset() before
  // a next member.
  Step inflate(const unsigned char* in, size_t inSize, unsigned char* out, size_t outSize);

  // Makes ready for a new member.
  void reset();

  // What kDamaged found, in words ("invalid block"); "" before that.
  const char* damage() const;

  // The library's name, for the benchmarks: "ISA-L igzip" or "zlib".
  static const char* library();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ornix

#endif  // ORNIX_LOGS_GZIP_INFLATE_H_
