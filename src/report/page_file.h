// writePageFile: a page of the HTML report put into its file so that a web
// server or a browser never sees half of it, and a run that fails (a full
// disk, a file size limit, the end of the process) leaves the old page
// whole. Owns the temporary file and its name, the move over the old page
// and the messages of a page that cannot be written; the text of the pages
// is their writers'.
#ifndef ORNIX_REPORT_PAGE_FILE_H_
#define ORNIX_REPORT_PAGE_FILE_H_

#include <string>
#include <string_view>

#include "base/diagnostics.h"
#include "platform/file_io.h"
#include "settings/input_files.h"

namespace ornix {

// Writes `text`, a whole page, as the file `path`: into a new file beside it
// named PATH.tmp-PID-N (PID this process's number, N from 0 the first name
// that is free, so that runs at the same time never share one), with the
// owner and permissions of the old page where the system allows, in one
// write (in text or binary `mode`, createNewFile), and then moves that file
// over `path` in one step (replaceFile).
// Where it cannot, the message goes to `diagnostics`, the new file is
// removed, whatever stands at `path` is left as it was, and the result is
// false:
// - "Error: cannot create PATH: it is a file this run reads" where `path` is
//   one of `inputs` (when given);
// - "Error: cannot create PATH: REASON" where the new file cannot be made,
//   or cannot take the place of `path`;
// - "Error: cannot write PATH: REASON" where `text` cannot be written in
//   full.
// PATH is always `path`, the page, not the temporary file.
bool writePageFile(const std::string& path, std::string_view text, const InputFiles* inputs,
                   Diagnostics& diagnostics, FileMode mode = FileMode::kText);

}  // namespace ornix

#endif  // ORNIX_REPORT_PAGE_FILE_H_
