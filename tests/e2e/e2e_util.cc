/*
 * Starts a program in a child process with a fixed environment and optional limits, and gives back
 * its exit status and both output streams. runOrnix adds to runProgram the choice of binary and,
 * for a Windows target, the check and removal of CR at line ends. The target comes from the
 * environment at each call, and the path and file helpers follow it too, so expected texts can be
 * written once for both systems.
 */
#include "e2e/e2e_util.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace ornix::e2e {

namespace {

// A file that is missing or cannot be opened reads as "", the same as an empty one; a test that
// must tell them apart needs fileExists.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// CR LF as "\n". Where `strict`, a "\n" without its CR is a failure: a
// Windows text-mode write gives none.
std::string fromWindowsLineEnds(const std::string& text, bool strict, const std::string& what) {
  std::string lines;
  lines.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a CR directly before "\n" is dropped: "a\r\nb\rc" becomes "a\nb\rc".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    // Looks back in the input, not in the result, because the CR has already been left out there.
    if (text[i] == '\n' && strict && (i == 0 || text[i - 1] != '\r')) {
      ADD_FAILURE() << what << ": a line end without CR at byte " << i << " of:\n" << text;
    }
    lines += text[i];
  }
  return lines;
}

}  // namespace

bool targetIsWindows() {
  const char* target = std::getenv("ORNIX_TARGET");
  return target != nullptr && std::string_view(target) == "windows";
}

std::string inFileNameCodePage(const std::string& utf8) {
  if (!targetIsWindows()) return utf8;
  std::string ansi;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    // A two-byte sequence of U+0080 to U+00FF, the same code in Windows-1252
    // from U+00A0 on.
    if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
      // For example C3 A9 gives 0xC0 | 0x29 = 0xE9, and C2 A0 gives 0x80 | 0x20 = 0xA0. The
      // increment consumes the second byte.
      ansi += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      ansi += utf8[i];
    }
  }
  return ansi;
}

std::string asWordPath(const std::string& path) {
  if (!targetIsWindows()) return path;
  std::string lowered = inFileNameCodePage(path);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

std::string readFile(const std::string& path) {
  const std::string bytes = readBytes(path);
  // Not strict, because writeFile adds no CR, so a file the tests made may hold bare "\n".
  return targetIsWindows() ? fromWindowsLineEnds(bytes, false, path) : bytes;
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string sourcePath(const std::string& relative) {
  return std::string(ORNIX_SOURCE_DIR) + "/" + relative;
}

std::string httpLine(const std::string& client, const std::string& login, const std::string& site,
                     const std::string& bytes) {
  return client + " - " + login + " [18/May/2015:10:00:00 +0200] \"GET " + site +
         " HTTP/1.1\" 200 " + bytes + "\n";
}

std::string ornixProgram() {
  const char* chosen = std::getenv("ORNIX_BINARY");
  // An empty ORNIX_BINARY counts as unset.
  return chosen != nullptr && *chosen ? chosen : ORNIX_BINARY;
}

RunResult runOrnix(const std::vector<std::string>& args, const std::string& cwd,
                   const std::vector<std::string>& extraEnv, const RunLimits& limits) {
  RunResult result = runProgram(ornixProgram(), args, cwd, extraEnv, limits);
  if (targetIsWindows()) {
    result.out = fromWindowsLineEnds(result.out, true, "standard output");
    result.err = fromWindowsLineEnds(result.err, true, "standard error");
  }
  return result;
}

RunResult runProgram(const std::string& binaryPath, const std::vector<std::string>& args,
                     const std::string& cwd, const std::vector<std::string>& extraEnv,
                     const RunLimits& limits) {
  // The streams are captured in a folder apart from cwd, so tests that list cwd do not find them.
  // Files also cannot fill up and block the program as an unread pipe would.
  TempFolder streams;
  const std::string outPath = streams.file("stdout");
  const std::string errPath = streams.file("stderr");

  // The environment is built from nothing: of the caller's variables only PATH is passed on.
  std::vector<std::string> env = {"TZ=UTC", "LC_ALL=C",
                                  "SOURCE_DATE_EPOCH=" + std::to_string(kFixedNow)};
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());

  std::vector<char*> argv;
  std::string binary = binaryPath;
  argv.push_back(binary.data());
  // execve wants pointers to writable strings, so these copies must stay alive and unchanged until
  // the call.
  std::vector<std::string> argsCopy = args;
  for (std::string& a : argsCopy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    // Opened before the limits, the change of user and chdir, any of which could make these opens
    // fail; open descriptors stay usable afterwards.
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    if (limits.openFiles > 0) {
      const rlimit limit{static_cast<rlim_t>(limits.openFiles),
                         static_cast<rlim_t>(limits.openFiles)};
      // _exit, not exit, so the child neither flushes the stdio buffers copied from the test
      // process nor runs its exit handlers.
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(126);
    }
    if (limits.memory > 0) {
      const rlimit limit{static_cast<rlim_t>(limits.memory), static_cast<rlim_t>(limits.memory)};
      if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    }
    if (limits.stack > 0) {
      const rlimit limit{static_cast<rlim_t>(limits.stack), static_cast<rlim_t>(limits.stack)};
      if (setrlimit(RLIMIT_STACK, &limit) != 0) _exit(126);
    }
    if (limits.processes > 0) {
      // A user of its own, whose processes no other test's are: the limit
      // counts them all.
      constexpr uid_t kOwnUser = 65431;
      const rlimit limit{static_cast<rlim_t>(limits.processes),
                         static_cast<rlim_t>(limits.processes)};
      if (setrlimit(RLIMIT_NPROC, &limit) != 0) _exit(126);
      // Groups go first and the user last, since after setuid the process no longer has the right
      // to change its groups.
      if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kOwnUser) != 0 ||
                             setuid(kOwnUser) != 0)) {
        _exit(126);
      }
    }
    // Status 127 means the streams, the folder or execve failed; 126 means a limit or the user
    // could not be set.
    if (out < 0 || err < 0 || in < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Under a limit on open files the program starts with the standard
    // streams only, whatever the tests' runner left open.
    if (limits.openFiles > 0) {
      for (int fd = 3; fd < 1024; ++fd) close(fd);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  RunResult result;
  int wstatus = 0;
  // If fork fails or a signal ends the program, status keeps its -1.
  if (child > 0 && waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  }
  result.out = readBytes(outPath);
  result.err = readBytes(errPath);
  return result;
}

}  // namespace ornix::e2e
