#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace karvo {

// How a child process is started.
struct ChildSettings {
  // The child leads a process group of its own, so that stopping it stops whatever it started.
  bool own_process_group = false;
  // The child is killed when this process ends, however it ends.
  bool ends_with_parent = false;
  // Descriptors of this process the child closes first (a lock it must not keep).
  std::vector<int> close_in_child;
  // A program's standard error goes into the pipe of its standard output.
  bool errors_into_output = false;
  // At most this many bytes of each stream are kept; the rest is read and dropped.
  std::size_t keep_at_most = static_cast<std::size_t>(-1);
};

// A child process whose standard output and standard error come back through pipes. It owns the
// read ends of the pipes; a child that is still running when its ChildProcess is destroyed is
// killed and waited for.
class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // Forks a child that carries out `body` and ends with its return value as exit status, without
  // running this process's exit handlers. Its standard output and error go into the pipes. None
  // when the pipes or the process cannot be made (errno tells why).
  static std::optional<ChildProcess> run(const ChildSettings& settings,
                                         const std::function<int()>& body);

  // As run, with a channel besides the pipes: a stream socket between the two processes. `body`
  // gets the child's end; channel() is this process's, which wait_for_children watches too.
  static std::optional<ChildProcess> run_with_channel(const ChildSettings& settings,
                                                      const std::function<int(int)>& body);

  // Starts `program` with the argument vector `arguments` (the first being the program's own
  // name) in `directory`, without a shell, standard input from /dev/null.
  static std::optional<ChildProcess> execute(const ChildSettings& settings,
                                             const std::string& program,
                                             const std::vector<std::string>& arguments,
                                             const std::string& directory);

  pid_t pid() const { return pid_; }
  std::chrono::steady_clock::time_point started() const { return started_; }
  const std::string& output() const { return output_text_; }
  const std::string& errors() const { return error_text_; }

  // This process's end of the channel of run_with_channel; -1 without one, or once closed.
  int channel() const { return channel_; }
  // Closes this process's end: the child reads the end of its channel.
  void close_channel();

  // Whether the child has ended and both of its streams are read to their end.
  bool ended() const { return status_.has_value(); }
  // The exit status of a child that ended by exit; none while it runs or when a signal ended it.
  std::optional<int> exit_status() const;

  // Kills the child (its whole group when it leads one) and waits for its end.
  void stop();

 private:
  friend void wait_for_children(std::span<ChildProcess* const>, std::chrono::milliseconds);

  // Forks a child with its streams into new pipes (its error stream into the output one when
  // `merged`), which then carries out `in_child`, never to return.
  static std::optional<ChildProcess> start(const ChildSettings& settings, bool merged,
                                           const std::function<void()>& in_child);

  // Reads what waits on the pipes that `ready` marks; collects the status once both are closed.
  void take_output(short output_events, short error_events);
  void close_pipes();

  pid_t pid_ = -1;
  int output_ = -1;
  int error_ = -1;
  int channel_ = -1;
  std::size_t keep_at_most_ = static_cast<std::size_t>(-1);
  std::string output_text_;
  std::string error_text_;
  std::chrono::steady_clock::time_point started_;
  std::optional<int> status_;  // the wait status
};

// Waits until one of `children` writes or ends, or has something to read on its channel, at most
// `timeout`, and takes what each wrote (not what its channel holds).
// A child whose streams are both closed is waited for: it has ended() then.
void wait_for_children(std::span<ChildProcess* const> children, std::chrono::milliseconds timeout);

// Waits until one of `children` (at least one) has ended, or has run for longer than
// `time_limit` since it started: that one is stopped and `timed_out` set. Returns its index.
std::size_t wait_for_one(std::span<ChildProcess* const> children, std::chrono::seconds time_limit,
                         bool& timed_out);

// The first executable file `name` in the directories of PATH; empty when there is none.
std::string find_program(std::string_view name);

// Runs `program` (as ChildProcess::execute does) to its end, its output read and dropped;
// returns its exit status, or -1 when it could not be started or a signal ended it.
int run_program(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& directory);

// What a program said, in one line: its first line that is not blank, at most 200 characters,
// then " (and <k> more lines)" when there are more; empty when it said nothing.
std::string said_in_one_line(std::string_view output);

}  // namespace karvo
