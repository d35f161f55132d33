#include "logs/log_chunks.h"

#include <algorithm>
#include <cstring>

namespace ornix {

namespace {

// The first offset at or after `from` that follows an LF, or `end` when
// there is none before it.
int64_t nextLineStart(LogSource& log, int64_t from, int64_t end) {
  char block[16384];
  for (int64_t at = from; at < end;) {
    const size_t wanted = static_cast<size_t>(std::min<int64_t>(end - at, sizeof block));
    const size_t got = log.readAt(at, block, wanted);
    if (const void* lf = std::memchr(block, '\n', got)) {
      return at + (static_cast<const char*>(lf) - block) + 1;
    }
    if (got < wanted) break;  // the end of the bytes, or a read that failed
    at += static_cast<int64_t>(got);
  }
  return end;
}

}  // namespace

int scanThreads(int32_t setting, int64_t spanBytes, int cores) {
  if (setting >= 1) return std::min(setting, kMaxThreads);
  const int64_t bySize = std::max<int64_t>(1, spanBytes / kBytesPerThread);
  return static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(cores, bySize), 1, kMaxThreads));
}

int64_t chunkBytes(int threads, int64_t spanBytes, bool sitesFiled) {
  if (sitesFiled) return kBytesPerSiteChunk;
  const int64_t even = spanBytes / (int64_t{4} * std::max(threads, 1));
  return std::clamp(even, kBytesPerChunk, kMaxBytesPerRecordChunk);
}

int scanChunks(int threads, int64_t spanBytes, int64_t bytesPerChunk) {
  const int64_t size = bytesPerChunk > 0 ? bytesPerChunk : kBytesPerChunk;
  const int64_t bySize =
      std::min<int64_t>(spanBytes / size + (spanBytes % size != 0 ? 1 : 0), kMaxChunks);
  return static_cast<int>(std::max<int64_t>(threads, bySize));
}

std::vector<int64_t> chunkStarts(LogSource& log, int64_t start, int64_t end, int count,
                                 int firstEighths) {
  std::vector<int64_t> starts{start};
  const int64_t span = end - start;
  // In eighths of an even share: the first chunk's, then 8 for each other.
  const int64_t shares = firstEighths + int64_t{8} * (count - 1);
  for (int i = 1; i < count && span > 0; ++i) {
    // The byte before the cut is looked at: a cut just after an LF is a line
    // start itself.
    // span * share / shares, without the product (which could leave 64 bits);
    // with firstEighths 8, span * i / count.
    const int64_t share = firstEighths + int64_t{8} * (i - 1);
    const int64_t cut = start + span / shares * share + span % shares * share / shares;
    if (cut - 1 < starts.back()) continue;
    const int64_t at = nextLineStart(log, cut - 1, end);
    if (at >= end) break;
    if (at > starts.back()) starts.push_back(at);
  }
  return starts;
}

}  // namespace ornix
