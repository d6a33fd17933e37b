#pragma once

// Runs the built executable as a tester starts it, for tests that check what a whole run prints.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace stickfall::test {

struct RunOutput {
  int exitCode = -1;
  std::string output;  // stdout and stderr, interleaved as written
};

// This process's environment without the variables `unset` names, with `set` ("NAME=value")
// added in place of any of the same name.
inline std::vector<std::string> ChildEnvironment(const std::vector<std::string>& unset,
                                                 const std::vector<std::string>& set) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    bool keep = true;
    for (const std::string& name : unset) keep = keep && !text.starts_with(name + "=");
    for (const std::string& added : set) {
      keep = keep && !text.starts_with(added.substr(0, added.find('=') + 1));
    }
    if (keep) environment.push_back(text);
  }
  environment.insert(environment.end(), set.begin(), set.end());
  return environment;
}

// Pointers into `words` for posix_spawn, ending with the null it wants; `words` must outlive them.
inline std::vector<char*> SpawnList(std::vector<std::string>& words) {
  std::vector<char*> list;
  for (std::string& word : words) list.push_back(word.data());
  list.push_back(nullptr);
  return list;
}

// The executable followed by `arguments`.
inline std::vector<std::string> StickfallWords(const std::vector<std::string>& arguments) {
  std::vector<std::string> words{STICKFALL_EXECUTABLE};
  words.insert(words.end(), arguments.begin(), arguments.end());
  return words;
}

// The program `words` names (a path: no search of PATH) with the rest of `words` as its
// arguments; `unset` names environment variables taken away and `set` ones added ("NAME=value").
inline RunOutput RunCommand(std::vector<std::string> words,
                            const std::vector<std::string>& unset = {},
                            const std::vector<std::string>& set = {}) {
  std::vector<std::string> environment = ChildEnvironment(unset, set);
  std::vector<char*> envp = SpawnList(environment);
  std::vector<char*> argv = SpawnList(words);

  RunOutput run;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[1]);
  if (spawned == 0) {
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof(buffer))) > 0;) {
      run.output.append(buffer, static_cast<size_t>(got));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  ::close(pipeEnds[0]);
  return run;
}

// `stickfall` with `arguments`; `unset` and `set` as for RunCommand.
inline RunOutput RunStickfall(const std::vector<std::string>& arguments,
                              const std::vector<std::string>& unset = {},
                              const std::vector<std::string>& set = {}) {
  return RunCommand(StickfallWords(arguments), unset, set);
}

}  // namespace stickfall::test
