#include <windows.h>

#include "platform/long_time.h"

namespace ornix {

std::string longTimeText(int hour, int minute, int second) {
  SYSTEMTIME moment{};
  moment.wYear = 2000;
  moment.wMonth = 1;
  moment.wDay = 1;
  moment.wHour = static_cast<WORD>(hour);
  moment.wMinute = static_cast<WORD>(minute);
  moment.wSecond = static_cast<WORD>(second);
  char text[64];
  // The user's long time format, with its own time separator.
  const int size = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &moment, nullptr, text, sizeof text);
  return size > 1 ? std::string(text, static_cast<size_t>(size - 1)) : std::string();
}

}  // namespace ornix
