// The usage text of the program (printUsage). Owns the text; the run driver
// decides when it is printed and where it goes.
#ifndef ORNIX_RUN_HELP_H_
#define ORNIX_RUN_HELP_H_

#include <string>

#include "settings/run_settings.h"

namespace ornix {

// Appends the usage text to `out` and clears the run switch, so that
// nothing more of the run happens.
void printUsage(RunSettings& settings, std::string& out);

}  // namespace ornix

#endif  // ORNIX_RUN_HELP_H_
