// tarvex run as a child process in a folder of its own, with its standard
// input from a file, its screen into the file "screen" there and its error
// stream collected.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

namespace erd_test {

// Returns the exit status (128 + signal when killed by one).
inline int runTarvexIn(const std::string& dir, const std::string& input,
                       std::string* errors = nullptr, unsigned timeoutSeconds = 60,
                       const std::vector<std::string>& args = {}) {
  int errPipe[2];
  if (pipe(errPipe) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(101);
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open("screen", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(102);
    dup2(in, 0);
    dup2(out, 1);
    dup2(errPipe[1], 2);
    close(errPipe[0]);
    alarm(timeoutSeconds);  // a hang fails the test instead of blocking it
    std::vector<char*> argv{const_cast<char*>(TARVEX_BIN)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(TARVEX_BIN, argv.data());
    _exit(103);
  }
  close(errPipe[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(errPipe[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<std::size_t>(n));
  close(errPipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (errors) *errors = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace erd_test
