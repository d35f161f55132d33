// Off Windows there is no registry: the account table comes from the export
// file that the administrator made on the gateway.
#include "settings/pop3_accounts.h"
#include "settings/pop3_reg_file.h"
#include "settings/run_settings.h"

namespace ornix {

std::unique_ptr<Pop3AccountSource> platformPop3Source(const RunSettings& settings) {
  return std::make_unique<Pop3RegFileSource>(settings.pop3.str());
}

}  // namespace ornix
