#include <csignal>
#include <clocale>

#include "platform/process.h"

namespace ornix {

void prepareProcess() {
  std::setlocale(LC_TIME, "");
  std::setlocale(LC_COLLATE, "");
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace ornix
