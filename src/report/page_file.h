// PageFile and writePageFile: a page of the report put into its file so
// that a web server or a browser never sees half of it, and a run that
// fails (a full disk, a file size limit, the end of the process) leaves the
// old page whole. Owns the temporary file and its name, the move over the
// old page, the messages of a page that cannot be written and what a page
// folder held when its pages began (PageFolder); the text of the pages is
// their writers'.
#ifndef ORNIX_REPORT_PAGE_FILE_H_
#define ORNIX_REPORT_PAGE_FILE_H_

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/diagnostics.h"
#include "base/text_index.h"
#include "platform/file_io.h"
#include "platform/interrupts.h"
#include "report/old_pages.h"
#include "settings/input_files.h"

namespace ornix {

// The names a page folder had when its pages began, for the pages that
// then need no look at their path before their file is made: where a page's
// name was not there, nothing stood there (and a file that has come there
// since, the page's commit finds and replaces). Each look at a name the
// folder lacks waits for its lock, which the naming of other pages holds.
// Names are compared with ASCII letters lowered: one that differs in case
// only counts as there, as it is where file names ignore case.
class PageFolder {
 public:
  // The names in `folder` (the output folder: empty or ending in a
  // separator) where it holds at most `most`; otherwise, or where it cannot
  // be read, a folder that lacks no name.
  PageFolder(const std::string& folder, size_t most);
  // Whether the page file `path`, in the folder, had no name there.
  bool lacks(const std::string& path) const;

 private:
  std::string folder_;
  bool listed_ = false;
  std::unordered_set<std::string, TextHash> names_;  // folded
};

// A page file on its way: its text goes into a new file beside `path`
// named PATH.tmp-PID-N (PID this process's number, N from 0 the first name
// that is free, so that runs at the same time never share one), with the
// owner and permissions of the old page where the system allows, and only
// once it is whole does that file take the place of `path`, in one step
// (replaceFile). Where nothing stands at `path`, the file has no name
// (createUnnamedFile, where the system has such files) until it takes
// `path` once whole; if a file has come to stand there meanwhile, it is
// given the temporary name and replaces that file. A large page reaches its file in blocks as it is
// made, so that no page is held whole in memory. Where it cannot be made, the message goes to the
// caller's diagnostics, the new file is removed, whatever stands at `path` is left as it was, and
// create or commit returns false:
// - "Error: cannot create PATH: it is a file this run reads" where `path` is
//   one of the run's inputs;
// - "Error: cannot create PATH: REASON" where the new file cannot be made,
//   or cannot take the place of `path`;
// - "Error: cannot write PATH: REASON" where the text cannot be written in
//   full.
// PATH is always `path`, the page, not the temporary file. With
// `interrupts`, the temporary file is held there while it has its name, so
// that a run told to end leaves none.
class PageFile {
 public:
  explicit PageFile(std::string path, FileMode mode = FileMode::kText,
                    InterruptWatch* interrupts = nullptr);
  // A page not committed leaves no temporary file behind.
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  // Makes the temporary file, refusing a `path` that is one of `inputs`
  // (when given). False, with the message, where it cannot. With `folder`,
  // a page whose name it lacks goes to an unnamed file without a look at
  // its path.
  bool create(const InputFiles* inputs, Diagnostics& diagnostics,
              const PageFolder* folder = nullptr);
  // The temporary file, unbuffered (a writer hands it large blocks), once
  // created; the page file keeps ownership.
  std::FILE* file() const { return file_; }
  // Closes the temporary file and moves it over `path`; only after a create
  // that succeeded. `writeError`: the errno of the first write to file()
  // that failed, 0 when none did. With `oldPages`, the page replaced is let
  // go of there rather than in the move.
  bool commit(int writeError, Diagnostics& diagnostics, OldPages* oldPages = nullptr);

 private:
  void discard();
  // Runs `make`, which gives temporary_ its file, under interrupts_.
  bool makeTemporary(const std::function<bool()>& make);
  // Removes the temporary file, or lets go of it once renamed.
  void removeTemporary();
  void letGoOfTemporary();

  const std::string path_;
  const FileMode mode_;
  InterruptWatch* const interrupts_;
  std::string temporary_;
  std::FILE* file_ = nullptr;
};

// Writes `text`, a whole page, as the file `path` through a PageFile, in one
// write (in text or binary `mode`, createNewFile); the result is false,
// with the PageFile's message, where it cannot.
bool writePageFile(const std::string& path, std::string_view text, const InputFiles* inputs,
                   Diagnostics& diagnostics, FileMode mode = FileMode::kText,
                   InterruptWatch* interrupts = nullptr);

}  // namespace ornix

#endif  // ORNIX_REPORT_PAGE_FILE_H_
