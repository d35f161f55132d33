// InputFiles: the files a run reads (its logs, the settings file, the group
// files, the POP3 export), known by their identity rather than their path,
// so that no output the run writes (the error log, a report page) can
// replace one of them under another spelling or through a link. Owns the
// set; the run driver and the settings reader fill it, the writers ask it.
#ifndef ORNIX_SETTINGS_INPUT_FILES_H_
#define ORNIX_SETTINGS_INPUT_FILES_H_

#include <optional>
#include <string>
#include <vector>

#include "platform/file_id.h"

namespace ornix {

class InputFiles {
 public:
  // Adds the file at `path`; a path where no file stands is kept as a path,
  // for the file that may stand there later (an output made there).
  void add(const std::string& path);
  // Adds the run's error log, which no page may replace either.
  void addErrorLog(const std::string& path);

  // True when `path` names one of the files added, or the file that now
  // stands at a path added where none stood.
  bool contains(const std::string& path) const;
  // True when `path` names the error log added.
  bool isErrorLog(const std::string& path) const;

 private:
  std::vector<FileId> ids_;  // a handful: a walk is the fastest look-up
  std::vector<std::string> missing_;
  std::optional<FileId> errorLog_;
};

}  // namespace ornix

#endif  // ORNIX_SETTINGS_INPUT_FILES_H_
