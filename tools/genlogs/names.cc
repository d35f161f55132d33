/*
 * Builds the tables of client addresses, logins and site hosts from three counts, with plain
 * arithmetic on the index and no random draw, so equal counts give equal names. The constructor
 * fills the tables once; the other methods of Names only read them. Display names and mail
 * addresses are put together on request from the stored names, and displayName relies on the form
 * first.initial[number] of a login.
 */
#include "genlogs/names.h"

#include <algorithm>
#include <array>

namespace ornix::genlogs {
namespace {

constexpr std::array<std::string_view, 40> kFirstNames = {
    "anna", "boris", "chen",  "dmitri", "eva",   "frank", "greta", "hugo",  "ines",  "jan",
    "kofi", "lena",  "marek", "nina",   "omar",  "petra", "quinn", "rosa",  "sven",  "tara",
    "umar", "vera",  "wei",   "xenia",  "yusuf", "zoe",   "aiko",  "bruno", "clara", "diego",
    "elif", "farid", "gina",  "hans",   "ivy",   "jonas", "karin", "luis",  "maya",  "nils"};

constexpr std::array<std::string_view, 32> kHostHeads = {
    "news",  "shop",  "travel", "weather", "video", "music",  "bank",   "games",
    "sport", "tech",  "food",   "auto",    "home",  "health", "book",   "photo",
    "city",  "green", "blue",   "north",   "star",  "cloud",  "data",   "open",
    "smart", "daily", "global", "local",   "fast",  "prime",  "bright", "urban"};

constexpr std::array<std::string_view, 32> kHostTails = {
    "planet", "zone",  "hub",   "world", "point", "base",  "line",  "net",
    "works",  "lab",   "store", "place", "spot",  "house", "link",  "post",
    "times",  "press", "media", "mart",  "club",  "view",  "space", "depot",
    "forum",  "guide", "trade", "cast",  "port",  "deck",  "mill",  "yard"};

// A few prefixes; most sites are www.
constexpr std::array<std::string_view, 8> kHostPrefixes = {"www.", "www.",    "www.", "cdn.",
                                                           "www.", "static.", "www.", "api."};

constexpr uint32_t kMaxMailUsers = 1000;  // keeps mail.ini's section names within what is read

void appendNumber(std::string& text, uint32_t n) { text += std::to_string(n); }

}  // namespace

void TextTable::add(std::string_view text) {
  arena_ += text;
  // Stores the end of this text, which is the start of the next; with the leading 0, entry i lies
  // between starts_[i] and starts_[i + 1]. The offsets have 32 bits, so the arena must stay below
  // 4 GiB.
  starts_.push_back(static_cast<uint32_t>(arena_.size()));
}

Names::Names(uint32_t clients, uint32_t logins, uint32_t sites)
    : mailUsers_(std::min(logins, kMaxMailUsers)) {
  clients = std::clamp<uint32_t>(clients, 1, kMaxClients);
  std::string text;
  loginOf_.reserve(clients);
  for (uint32_t c = 0; c < clients; ++c) {
    text = "10.";
    // The last part takes 250 values (1 to 250) and the middle ones 256 each: client 64250 becomes
    // 10.1.1.1.
    appendNumber(text, c / (250 * 256));
    text += '.';
    appendNumber(text, c / 250 % 256);
    text += '.';
    appendNumber(text, 1 + c % 250);
    addresses_.add(text);
    // A scrambled choice, so that the dash clients are spread over the ranks.
    const bool dash = (c * 2654435761u >> 16) % 25 == 7;
    // Clients beyond the number of logins share them: with 500 logins, clients 3 and 503 fall on
    // the same one unless they carry the dash.
    loginOf_.push_back(dash ? -1 : static_cast<int32_t>(c % std::max<uint32_t>(logins, 1)));
  }
  for (uint32_t l = 0; l < std::max<uint32_t>(logins, 1); ++l) {
    text = kFirstNames[l % kFirstNames.size()];
    text += '.';
    // A last initial that varies along the names but is unique per first name.
    const uint32_t block = l / kFirstNames.size();
    // 7 has no factor in common with 26, so 26 blocks of 40 logins give one first name 26
    // different initials. Login 41 is block 1, name 1: 7 + 3 = 10, "boris.k".
    text += static_cast<char>('a' + (block % 26 * 7 + l % kFirstNames.size() * 3) % 26);
    // After 40 * 26 = 1040 logins the pairs repeat and a number sets them apart: login 1081 is
    // "boris.k2".
    if (l >= kFirstNames.size() * 26) appendNumber(text, l / (kFirstNames.size() * 26) + 1);
    logins_.add(text);
  }
  for (uint32_t s = 0; s < std::max<uint32_t>(sites, 1); ++s) {
    const uint32_t words = kHostHeads.size() * kHostTails.size();
    text = kHostPrefixes[s % kHostPrefixes.size()];
    text += kHostHeads[s % kHostHeads.size()];
    text += kHostTails[s / kHostHeads.size() % kHostTails.size()];
    if (s >= words) appendNumber(text, s / words + 1);
    text += ".example";
    hosts_.add(text);
  }
}

std::string Names::displayName(uint32_t l) const {
  const std::string_view name = login(l);
  const size_t dot = name.find('.');
  std::string text(name.substr(0, dot));
  text[0] = static_cast<char>(text[0] - 'a' + 'A');
  text += ' ';
  text += static_cast<char>(name[dot + 1] - 'a' + 'A');
  text += '.';
  // What follows the initial is the number: "boris.k2" becomes "Boris K. 2".
  if (name.size() > dot + 2) {
    text += ' ';
    text += name.substr(dot + 2);
  }
  return text;
}

std::string Names::mailAddress(uint32_t l) const {
  return std::string(login(l)) + "@" + std::string(kMailDomain);
}

std::string Names::secondMailAddress(uint32_t l) const {
  // The first 40 logins carry 40 different first names; from login 40 on the names repeat, and the
  // short address would have two holders.
  if (l >= kFirstNames.size() || l >= mailUsers_) return "";
  return std::string(kFirstNames[l]) + "@" + std::string(kMailDomain);
}

}  // namespace ornix::genlogs
