/*
 * Implements GzipInflate over ISA-L's igzip. Each step hands the caller's buffers to the library,
 * works out from the counts left over how much was read and written, and translates the result
 * into going, member end or damaged. The library state lives in Impl between steps, so a member
 * can be spread over many calls; reset() prepares it for the next one.
 */
#include <isa-l/igzip_lib.h>

#include <climits>

#include "logs/gzip_inflate.h"

namespace ornix {

struct GzipInflate::Impl {
  inflate_state state;  // large (its history window): kept on the heap
  const char* damage = "";
};

namespace {

// Codes without a text of their own fall to "corrupt data", so damage always comes with words.
const char* damageText(int result) {
  switch (result) {
    case ISAL_INVALID_BLOCK: return "invalid block";
    case ISAL_INVALID_SYMBOL: return "invalid code";
    case ISAL_INVALID_LOOKBACK: return "invalid distance";
    case ISAL_INVALID_WRAPPER: return "invalid gzip header";
    case ISAL_UNSUPPORTED_METHOD: return "unknown compression method";
    case ISAL_INCORRECT_CHECKSUM: return "incorrect checksum";
    case ISAL_NEED_DICT: return "needs a dictionary";
    default: return "corrupt data";
  }
}

}  // namespace

GzipInflate::GzipInflate() : impl_(std::make_unique<Impl>()) { reset(); }
GzipInflate::~GzipInflate() = default;

void GzipInflate::reset() {
  isal_inflate_init(&impl_->state);
  // Must follow the init call, which sets the flag back to plain deflate data without a wrapper.
  impl_->state.crc_flag = ISAL_GZIP;  // the header parsed, the trailer checked
}

GzipInflate::Step GzipInflate::inflate(const unsigned char* in, size_t inSize, unsigned char* out,
                                       size_t outSize) {
  inflate_state& s = impl_->state;
  // The library counts in 32 bits; the buffers are far smaller.
  const auto inCount = static_cast<uint32_t>(inSize < UINT32_MAX ? inSize : UINT32_MAX);
  // A larger size is cut to the limit, not refused; the caller sees the smaller counts and goes on
  // from there.
  const auto outCount = static_cast<uint32_t>(outSize < UINT32_MAX ? outSize : UINT32_MAX);
  s.next_in = const_cast<unsigned char*>(in);  // the library does not write it
  s.avail_in = inCount;
  s.next_out = out;
  s.avail_out = outCount;
  const int result = isal_inflate(&s);
  Step step;
  step.read = inCount - s.avail_in;
  step.written = outCount - s.avail_out;
  // Errors are negative, but the dictionary request is a positive code and needs its own test.
  if (result < 0 || result == ISAL_NEED_DICT) {
    impl_->damage = damageText(result);
    step.status = Status::kDamaged;
  } else if (s.block_state == ISAL_BLOCK_FINISH) {
    step.status = Status::kMemberEnd;
  }
  return step;
}

const char* GzipInflate::damage() const { return impl_->damage; }

const char* GzipInflate::library() { return "ISA-L igzip"; }

}  // namespace ornix
