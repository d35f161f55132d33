// A build without a gzip library (neither ISA-L nor zlib was found): every
// compressed log is reported as one this build cannot read, in the words
// of a damaged one, and the run goes on with the next log.
#include "logs/gzip_inflate.h"

namespace ornix {

struct GzipInflate::Impl {};

GzipInflate::GzipInflate() = default;
GzipInflate::~GzipInflate() = default;

void GzipInflate::reset() {}

GzipInflate::Step GzipInflate::inflate(const unsigned char*, size_t, unsigned char*, size_t) {
  Step step;
  step.status = Status::kDamaged;
  return step;
}

const char* GzipInflate::damage() const {
  return "this build of ornix reads no compressed logs (it was built without zlib)";
}

const char* GzipInflate::library() { return "none"; }

}  // namespace ornix
