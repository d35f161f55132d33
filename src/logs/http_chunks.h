// The HTTP scan on several threads: the span cut into chunks at line starts
// (logs/log_chunks.h), the first counted into the run's store on the
// calling thread, each other one into a partial store of its own by one of
// the counting threads, which take them in turn, the partials merged in
// chunk order
// (StatsStore::mergePartial), so that the figures, the orders, the names'
// forms and the error log are those a scan on one thread gives. Owns the
// threads and the merge; the counting of a line is HttpLines'.
#ifndef ORNIX_LOGS_HTTP_CHUNKS_H_
#define ORNIX_LOGS_HTTP_CHUNKS_H_

#include "logs/positioning.h"
#include "logs/scan_context.h"
#include "stats/stats_store.h"

namespace ornix {

// Counts the lines of `span` of scan.log (open and seekable) as one thread
// would, on up to `threads` threads besides the calling one (one chunk a
// thread, or chunks of about chunkBytes in a larger span; fewer where
// the span has fewer line starts to cut at), into `store`, scan.totals (the HTTP totals,
// errorCount), scan.errors (bad lines in the order of the log) and
// scan.entry (lineNumber ends as one thread leaves it; the texts of the
// last lines are not kept).
//
// A merge is exact only where no sum depends on the order of the lines:
// from the first chunk that meets an amount in the period that is not a
// whole 64-bit number, or a negative one, or whose totals would take the
// sums past 64 bits, the span is counted again on this thread, from that
// chunk's start, into the merged counts of the chunks before it. A read
// that fails ends the scan where it failed, as on one thread.
void scanHttpChunks(const ScanContext& scan, const PeriodSpan& span, int threads,
                    StatsStore& store);

}  // namespace ornix

#endif  // ORNIX_LOGS_HTTP_CHUNKS_H_
