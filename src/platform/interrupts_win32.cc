/*
 * Runs each make straight through on the caller's thread and drops the name it gives, so letGo has
 * nothing to undo.
 */
#include "platform/interrupts.h"

namespace ornix {

struct InterruptWatch::State {};

InterruptWatch::InterruptWatch() = default;
InterruptWatch::~InterruptWatch() = default;

bool InterruptWatch::makeHeld(const std::function<bool(std::string& name)>& make) {
  std::string name;
  return make(name);
}

void InterruptWatch::letGo(const std::string&) {}

}  // namespace ornix
