// InputFiles: the files a run reads (its logs, the settings file, the group
// files, the POP3 export), known by their identity rather than their path,
// so that no output the run writes (the error log, a report page) can
// replace one of them under another spelling or through a link. Owns the
// set; the run driver and the settings reader fill it, the writers ask it.
#ifndef ORNIX_SETTINGS_INPUT_FILES_H_
#define ORNIX_SETTINGS_INPUT_FILES_H_

#include <string>
#include <vector>

#include "platform/file_id.h"

namespace ornix {

class InputFiles {
 public:
  // Adds the file at `path`; a path where no file stands adds nothing.
  void add(const std::string& path);

  // True when `path` names one of the files added.
  bool contains(const std::string& path) const;

 private:
  std::vector<FileId> ids_;  // a handful: a walk is the fastest look-up
};

}  // namespace ornix

#endif  // ORNIX_SETTINGS_INPUT_FILES_H_
