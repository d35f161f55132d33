#include "logs/mail_reader.h"

namespace ornix {

void parsemail(const RunSettings&, const MailAddressMap&, LogEntry&, StatsStore&, RunTotals&,
               ErrorLog&) {}

}  // namespace ornix
