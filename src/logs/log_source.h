// LogSource: the bytes of one log as the readers get them, by 64-bit offset,
// with the log's name for their messages: a file (FileLog, the run's) or a
// text in memory (MemoryLog, the tests'). Owns opening and raw reads; the
// cutting into lines is the line reader's, the formats the readers'.
#ifndef ORNIX_LOGS_LOG_SOURCE_H_
#define ORNIX_LOGS_LOG_SOURCE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

namespace ornix {

class LogSource {
 public:
  explicit LogSource(std::string name) : name_(std::move(name)) {}
  virtual ~LogSource() = default;
  LogSource(const LogSource&) = delete;
  LogSource& operator=(const LogSource&) = delete;

  // The log's name as the messages print it: its path for a file.
  const std::string& name() const { return name_; }

  // Makes the bytes readable; false when the log cannot be opened
  // (openFailure says why). A source that was never opened reads as empty.
  virtual bool open() = 0;

  // Why open() failed, as the system says it ("No such file or directory").
  virtual std::string openFailure() const { return "cannot be opened"; }

  // True for bytes that can be read at any offset and have a size; false for
  // a stream (a pipe, standard input), which is read once, to its end.
  virtual bool seekable() const { return true; }

  // The size in bytes (a file's from the file system, not by reading it);
  // -1 when it cannot be had.
  virtual int64_t size() const = 0;

  // Copies up to `count` raw bytes from byte offset `offset` into `out` and
  // returns how many it copied: fewer at the end of the bytes or when a read
  // fails, 0 for a negative offset. Readers call it once per block, never per
  // line; any number of readers may share one source, and on a seekable
  // source they may read from several threads at once.
  virtual size_t readAt(int64_t offset, char* out, size_t count) = 0;

  // True for a log read through the decompressor (gzip_log.h).
  virtual bool compressed() const { return false; }

  // Why the bytes ended before the log's end (compressed data that is cut
  // or corrupt), in words; "" when they did not.
  virtual std::string damage() const { return {}; }

  // Why a read of the bytes failed (a disk's error), as the system says
  // it; "" when none did. The reads after may have gone on.
  virtual std::string readFailure() const { return {}; }

 private:
  std::string name_;
};

// A log file, read in binary mode (offsets are raw bytes, line breaks are
// the line reader's business). The name "-" stands for standard input.
class FileLog final : public LogSource {
 public:
  explicit FileLog(std::string path) : LogSource(std::move(path)) {}
  ~FileLog() override;

  // Opens the file named name(), closing one opened before. A folder does
  // not open; a pipe, a FIFO or standard input opens as a stream.
  bool open() override;
  std::string openFailure() const override { return failure_; }
  bool seekable() const override { return seekable_; }
  int64_t size() const override;
  size_t readAt(int64_t offset, char* out, size_t count) override;
  std::string readFailure() const override;

 private:
  void close();
  void failed(int error);

  std::FILE* file_ = nullptr;
  std::atomic<int> readError_{0};  // the first failure's errno; threads read at once
  bool owned_ = false;   // standard input is not closed
  bool seekable_ = true;
  int64_t filePos_ = 0;  // where the stream stands; -1 after a failed seek
  std::string failure_;
};

// Another source's bytes, passed through; each read is told to a watcher
// (once per block a reader fetches, never per line), e.g. for a progress
// display.
class WatchedLog final : public LogSource {
 public:
  class Watcher {
   public:
    virtual ~Watcher() = default;
    // Told that a read copied `count` bytes from `offset` on. Called from
    // the thread that read them: from several at once when a scan reads on
    // several threads.
    virtual void bytesRead(int64_t offset, size_t count) = 0;
  };

  WatchedLog(LogSource& log, Watcher& watcher)
      : LogSource(log.name()), log_(log), watcher_(watcher) {}
  bool open() override { return log_.open(); }
  std::string openFailure() const override { return log_.openFailure(); }
  bool seekable() const override { return log_.seekable(); }
  int64_t size() const override { return log_.size(); }
  size_t readAt(int64_t offset, char* out, size_t count) override {
    const size_t got = log_.readAt(offset, out, count);
    watcher_.bytesRead(offset, got);
    return got;
  }
  bool compressed() const override { return log_.compressed(); }
  std::string damage() const override { return log_.damage(); }
  std::string readFailure() const override { return log_.readFailure(); }

 private:
  LogSource& log_;
  Watcher& watcher_;
};

// A log held in memory; it always opens.
class MemoryLog final : public LogSource {
 public:
  MemoryLog(std::string name, std::string bytes)
      : LogSource(std::move(name)), bytes_(std::move(bytes)) {}

  bool open() override { return true; }
  int64_t size() const override { return static_cast<int64_t>(bytes_.size()); }
  size_t readAt(int64_t offset, char* out, size_t count) override;

 private:
  std::string bytes_;
};

}  // namespace ornix

#endif  // ORNIX_LOGS_LOG_SOURCE_H_
