// The usage text of the program (printUsage), the longer help of --help
// (printHelp) and the version lines of --version (printVersion). Owns the
// texts; the run driver decides when they are printed and where they go.
#ifndef ORNIX_RUN_HELP_H_
#define ORNIX_RUN_HELP_H_

#include <string>

#include "settings/run_settings.h"

namespace ornix {

// Appends the usage text to `out` and clears the run switch, so that
// nothing more of the run happens.
void printUsage(RunSettings& settings, std::string& out);

// The usage text, then the words and keys it does not list, the exit
// statuses and where the documentation is; clears the run switch.
void printHelp(RunSettings& settings, std::string& out);

// Appends the program's version line and the banner line.
void printVersion(std::string& out);

}  // namespace ornix

#endif  // ORNIX_RUN_HELP_H_
