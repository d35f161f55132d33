/*
 * Sets the process's time and collation locales, and reports its number and collation.
 */
#include <windows.h>

#include <clocale>
#include <cstring>

#include "platform/process.h"

namespace ornix {

void prepareProcess() {
  std::setlocale(LC_TIME, "");
  std::setlocale(LC_COLLATE, "");
}

unsigned long processId() { return GetCurrentProcessId(); }

bool collationIsByteOrder() {
  const char* name = std::setlocale(LC_COLLATE, nullptr);
  // Any other name, or a failed query, gives false.
  return name != nullptr && std::strcmp(name, "C") == 0;
}

}  // namespace ornix
