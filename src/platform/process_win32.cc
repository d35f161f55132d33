#include <clocale>

#include "platform/process.h"

namespace ornix {

void prepareProcess() {
  std::setlocale(LC_TIME, "");
  std::setlocale(LC_COLLATE, "");
}

}  // namespace ornix
