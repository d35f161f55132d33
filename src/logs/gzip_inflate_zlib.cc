/*
 * Implements GzipInflate over zlib's stream interface. The stream is set up once and then rewound
 * for each further member; each step passes in the caller's buffers and derives the bytes read and
 * written from what zlib leaves over. A failed setup is not reported by the constructor but by the
 * first step, as damage.
 */
#include <zlib.h>

#include <climits>

#include "logs/gzip_inflate.h"

namespace ornix {

struct GzipInflate::Impl {
  z_stream stream{};
  bool started = false;
  const char* damage = "";

  ~Impl() {
    // A stream whose setup failed has nothing to release.
    if (started) inflateEnd(&stream);
  }
};

GzipInflate::GzipInflate() : impl_(std::make_unique<Impl>()) { reset(); }
GzipInflate::~GzipInflate() = default;

void GzipInflate::reset() {
  if (impl_->started) {
    // Keeps the memory zlib has already allocated, which a new setup would allocate again.
    inflateReset(&impl_->stream);
    return;
  }
  // 16 + the largest window: a gzip header and trailer, nothing else.
  impl_->started = inflateInit2(&impl_->stream, 16 + MAX_WBITS) == Z_OK;
}

GzipInflate::Step GzipInflate::inflate(const unsigned char* in, size_t inSize, unsigned char* out,
                                       size_t outSize) {
  Step step;
  if (!impl_->started) {
    impl_->damage = "out of memory";
    step.status = Status::kDamaged;
    return step;
  }
  z_stream& z = impl_->stream;
  const auto inCount = static_cast<uInt>(inSize < UINT_MAX ? inSize : UINT_MAX);
  const auto outCount = static_cast<uInt>(outSize < UINT_MAX ? outSize : UINT_MAX);
  z.next_in = const_cast<unsigned char*>(in);  // zlib does not write it
  z.avail_in = inCount;
  z.next_out = out;
  z.avail_out = outCount;
  const int result = ::inflate(&z, Z_NO_FLUSH);
  step.read = inCount - z.avail_in;
  step.written = outCount - z.avail_out;
  if (result == Z_STREAM_END) {
    // Z_BUF_ERROR means no progress was possible with these buffers, not bad data, so it leaves
    // the status at going and the caller brings more input or room.
    step.status = Status::kMemberEnd;
  } else if (result != Z_OK && result != Z_BUF_ERROR) {
    // zlib does not set a message for every error, hence the fallbacks.
    impl_->damage = z.msg != nullptr ? z.msg : result == Z_MEM_ERROR ? "out of memory" : "corrupt data";
    step.status = Status::kDamaged;
  }
  return step;
}

const char* GzipInflate::damage() const { return impl_->damage; }

const char* GzipInflate::library() { return "zlib"; }

}  // namespace ornix
