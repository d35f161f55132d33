// GzipLog: a log kept compressed (gzip, as log rotation leaves it), read as
// the stream of its decompressed bytes. Owns the compressed bytes' buffer,
// the members one after another, and what the data's damage is taken to be;
// the decompressing itself is GzipInflate's. A stream (seekable() false):
// fast positioning cannot bisect it, and it is read once, to its end.
#ifndef ORNIX_LOGS_GZIP_LOG_H_
#define ORNIX_LOGS_GZIP_LOG_H_

#include <cstdint>
#include <memory>
#include <string>

#include "logs/gzip_inflate.h"
#include "logs/log_source.h"

namespace ornix {

class GzipLog final : public LogSource {
 public:
  // How the bytes are taken to be gzip data.
  enum class Detect {
    kGzip,     // always (a name ending in ".gz"): other bytes are damage
    kByMagic,  // when they begin with the gzip magic bytes 1f 8b; other
               // bytes are read as they stand (a stream one cannot peek into)
  };

  // Reads the bytes of `compressed` (not opened yet; owned), under its name.
  GzipLog(std::unique_ptr<LogSource> compressed, Detect detect);
  ~GzipLog() override;

  // Opens the compressed bytes and reads their first block.
  bool open() override;
  std::string openFailure() const override { return compressed_->openFailure(); }
  bool seekable() const override { return false; }
  int64_t size() const override { return -1; }
  // Decompressed bytes, in order: `offset` must be where the last read
  // ended (0 first), else nothing is read. Fewer than `count` only at the
  // end of the data: the clean end, or the damage. Where the data is
  // damaged, the bytes after the last line break before the damage are left
  // out, so that no cut line is read as if whole.
  size_t readAt(int64_t offset, char* out, size_t count) override;
  bool compressed() const override { return gzip_; }
  std::string damage() const override { return damage_; }
  // A failed read of the compressed bytes (which then end early, as damage).
  std::string readFailure() const override { return compressed_->readFailure(); }

 private:
  bool readCompressed();
  void produce();
  void atCompressedEnd();
  void damaged(const char* reason);
  void refill();

  enum class Member { kBetween, kInside, kZeros };

  std::unique_ptr<LogSource> compressed_;
  const Detect detect_;
  GzipInflate inflate_;
  bool gzip_ = false;
  std::unique_ptr<unsigned char[]> in_;  // compressed bytes
  size_t inHead_ = 0, inTail_ = 0;
  int64_t inOffset_ = 0;  // of the compressed bytes read so far
  bool inEnded_ = false;
  std::unique_ptr<char[]> out_;  // decompressed bytes
  size_t outHead_ = 0;  // the next byte to hand out
  size_t outSafe_ = 0;  // bytes before it may be handed out
  size_t outTail_ = 0;
  int64_t handed_ = 0;  // decompressed offset of out_[outHead_]
  Member member_ = Member::kBetween;
  int64_t members_ = 0;  // whole members read
  bool ended_ = false;   // nothing more will be produced
  std::string damage_;
};

}  // namespace ornix

#endif  // ORNIX_LOGS_GZIP_LOG_H_
