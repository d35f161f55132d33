#include "e2e/e2e_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ornix::e2e {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

std::string sourcePath(const std::string& relative) {
  return std::string(ORNIX_SOURCE_DIR) + "/" + relative;
}

RunResult runOrnix(const std::vector<std::string>& args, const std::string& cwd,
                   const std::vector<std::string>& extraEnv) {
  return runProgram(ORNIX_BINARY, args, cwd, extraEnv);
}

RunResult runProgram(const std::string& binaryPath, const std::vector<std::string>& args,
                     const std::string& cwd, const std::vector<std::string>& extraEnv) {
  TempFolder streams;
  const std::string outPath = streams.file("stdout");
  const std::string errPath = streams.file("stderr");

  std::vector<std::string> env = {"TZ=UTC", "LC_ALL=C",
                                  "SOURCE_DATE_EPOCH=" + std::to_string(kFixedNow)};
  if (const char* path = std::getenv("PATH")) env.push_back(std::string("PATH=") + path);
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());

  std::vector<char*> argv;
  std::string binary = binaryPath;
  argv.push_back(binary.data());
  std::vector<std::string> argsCopy = args;
  for (std::string& a : argsCopy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int in = open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || in < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  RunResult result;
  int wstatus = 0;
  if (child > 0 && waitpid(child, &wstatus, 0) == child && WIFEXITED(wstatus)) {
    result.status = WEXITSTATUS(wstatus);
  }
  result.out = readFile(outPath);
  result.err = readFile(errPath);
  return result;
}

}  // namespace ornix::e2e
