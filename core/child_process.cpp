/*
 * Forks children whose standard output and error flow back through pipes, and collects their text
 * and wait status. The public starters all go through `start`, which makes the pipes, forks, and
 * leaves the parent holding just the read ends. From then on nothing is read in the background:
 * the owner has to keep calling `wait_for_children` or `wait_for_one`, which poll the descriptors
 * and hand the ready ones to `take_output`. The wait status is recorded when both streams have
 * closed or when `stop` kills the child, and its presence is what marks a child as ended. The rest
 * finds programs in PATH, runs one to its end, and shortens its output to a line.
 */
#include "core/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <utility>

namespace karvo {

namespace {

// A descriptor of -1 is closed, never opened or handed over, so `close_all` can run at any stage
// and more than once.
struct Pipes {
  int output[2] = {-1, -1};
  int error[2] = {-1, -1};

  bool open() {
    if (::pipe2(output, O_CLOEXEC) != 0) return false;
    if (::pipe2(error, O_CLOEXEC) == 0) return true;
    close_all();
    return false;
  }
  void close_all() {
    for (int* fd : {&output[0], &output[1], &error[0], &error[1]}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
  }
};

// What a child does first: its group, its tie to the parent, the descriptors it must not keep,
// and its two output streams into the pipes.
void prepare_child(const ChildSettings& settings, pid_t parent, Pipes& pipes, bool merged) {
  if (settings.own_process_group) ::setpgid(0, 0);
  if (settings.ends_with_parent) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The death signal covers just a parent that ends after the prctl call. If it ended between
    // fork and prctl, the child has another parent by now and ends itself here.
    if (::getppid() != parent) std::_Exit(1);
  }
  for (const int fd : settings.close_in_child) ::close(fd);
  // The copies made by dup2 do not inherit O_CLOEXEC, so streams 1 and 2 survive an exec while the
  // original pipe descriptors do not.
  if (::dup2(pipes.output[1], STDOUT_FILENO) < 0 ||
      ::dup2(merged ? pipes.output[1] : pipes.error[1], STDERR_FILENO) < 0) {
    std::_Exit(127);
  }
  pipes.close_all();
}

}  // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept {
  *this = std::move(other);
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // A running child already held here would be lost by the takeover, so it is killed and reaped
    // first.
    if (pid_ > 0 && !status_) stop();
    close_pipes();
    pid_ = std::exchange(other.pid_, -1);
    output_ = std::exchange(other.output_, -1);
    error_ = std::exchange(other.error_, -1);
    channel_ = std::exchange(other.channel_, -1);
    keep_at_most_ = other.keep_at_most_;
    output_text_ = std::move(other.output_text_);
    error_text_ = std::move(other.error_text_);
    started_ = other.started_;
    // Moving from an optional leaves it engaged, so the exchange is what keeps the moved-from
    // object from still reporting `ended()`.
    status_ = std::exchange(other.status_, std::nullopt);
  }
  return *this;
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !status_) stop();
  close_pipes();
}

std::optional<ChildProcess> ChildProcess::start(const ChildSettings& settings, bool merged,
                                                const std::function<void()>& in_child) {
  Pipes pipes;
  if (!pipes.open()) return std::nullopt;
  // What this process has buffered must not be written twice, once by the child.
  std::cout.flush();
  std::cerr.flush();
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    pipes.close_all();
    return std::nullopt;
  }
  if (pid == 0) {
    prepare_child(settings, parent, pipes, merged);
    in_child();
    // Reached when `in_child` returns, as it does after a failed execv. `_Exit` skips the exit
    // handlers copied from the parent.
    std::_Exit(127);
  }
  // Both sides set the group, so that it exists whichever runs first.
  if (settings.own_process_group) ::setpgid(pid, pid);
  ChildProcess child;
  child.pid_ = pid;
  // Taking the read ends out of `pipes` leaves the write ends for `close_all` below. The parent
  // must not keep a write end, or it would never read the end of the stream.
  child.output_ = std::exchange(pipes.output[0], -1);
  child.error_ = std::exchange(pipes.error[0], -1);
  child.keep_at_most_ = settings.keep_at_most;
  child.started_ = std::chrono::steady_clock::now();
  pipes.close_all();
  return child;
}

std::optional<ChildProcess> ChildProcess::run(const ChildSettings& settings,
                                              const std::function<int()>& body) {
  return start(settings, false, [&] {
    // The streams write to the pipes now: a failure this process's own output met is not the
    // child's.
    std::cout.clear();
    std::cerr.clear();
    const int status = body();
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
  });
}

std::optional<ChildProcess> ChildProcess::run_with_channel(const ChildSettings& settings,
                                                           const std::function<int(int)>& body) {
  int ends[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return std::nullopt;
  ChildSettings with_channel = settings;
  // If the child kept a copy of the parent's end, `close_channel` in the parent would not give it
  // an end of file.
  with_channel.close_in_child.push_back(ends[0]);
  std::optional<ChildProcess> child = run(with_channel, [&] { return body(ends[1]); });
  ::close(ends[1]);
  if (!child) {
    ::close(ends[0]);
    return std::nullopt;
  }
  child->channel_ = ends[0];
  return child;
}

std::optional<ChildProcess> ChildProcess::execute(const ChildSettings& settings,
                                                  const std::string& program,
                                                  const std::vector<std::string>& arguments,
                                                  const std::string& directory) {
  // Built before the fork. The pointers refer to the strings in `arguments`, which execv does not
  // modify, hence the const_cast.
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return start(settings, settings.errors_into_output, [&] {
    const int input = ::open("/dev/null", O_RDONLY);
    if (input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::chdir(directory.c_str()) != 0) {
      std::_Exit(127);
    }
    ::execv(program.c_str(), argv.data());
  });
}

std::optional<int> ChildProcess::exit_status() const {
  // A status of -1, recorded when waitpid fails, does not count as an exit either and gives none.
  if (!status_ || !WIFEXITED(*status_)) return std::nullopt;
  return WEXITSTATUS(*status_);
}

void ChildProcess::stop() {
  // Once reaped, the process number may belong to another process, so nothing is signalled after a
  // status is known. The negative number below addresses the whole group, and is used just when
  // the child really leads one.
  if (pid_ <= 0 || status_) return;
  ::kill(::getpgid(pid_) == pid_ ? -pid_ : pid_, SIGKILL);
  close_pipes();
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0) {
    if (errno != EINTR) {
      status = -1;
      break;
    }
  }
  status_ = status;
}

void ChildProcess::close_channel() {
  if (channel_ >= 0) ::close(channel_);
  channel_ = -1;
}

void ChildProcess::close_pipes() {
  close_channel();
  for (int* fd : {&output_, &error_}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
}

void ChildProcess::take_output(short output_events, short error_events) {
  char piece[65536];
  const std::pair<int*, std::string*> streams[] = {{&output_, &output_text_},
                                                   {&error_, &error_text_}};
  const short events[] = {output_events, error_events};
  for (int s = 0; s < 2; ++s) {
    int& fd = *streams[s].first;
    // A pipe whose writers are gone may report POLLHUP without POLLIN, and must still be read to
    // find its end.
    if (fd < 0 || (events[s] & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    const ssize_t got = ::read(fd, piece, sizeof piece);
    if (got > 0) {
      std::string& text = *streams[s].second;
      // With a limit of 10, 8 bytes held and 5 read, room is 2 and 3 bytes are dropped. Reading
      // goes on at the limit so that the child never blocks on a full pipe.
      const std::size_t room = keep_at_most_ - std::min(keep_at_most_, text.size());
      text.append(piece, std::min(room, static_cast<std::size_t>(got)));
    } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
      ::close(fd);
      fd = -1;
    }
  }
  if (output_ < 0 && error_ < 0 && !status_) {
    int status = 0;
    // WNOHANG, because a child can close both streams and run on; a later call then asks again.
    const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
    if (ended == pid_) status_ = status;
    // The status cannot be had any more; -1 makes the child count as ended, so that waiting loops
    // finish.
    if (ended < 0 && errno != EINTR) status_ = -1;
  }
}

void wait_for_children(std::span<ChildProcess* const> children, std::chrono::milliseconds timeout) {
  // Three entries per child, in the order output, error, channel: child c has 3c to 3c + 2. The
  // channel just wakes the poll, so the caller has to read it, or the next call returns at once.
  std::vector<pollfd> fds;
  for (const ChildProcess* child : children) {
    fds.push_back({child->output_, POLLIN, 0});
    fds.push_back({child->error_, POLLIN, 0});
    fds.push_back({child->channel_, POLLIN, 0});
  }
  const bool any_open =
      std::any_of(fds.begin(), fds.end(), [](const pollfd& p) { return p.fd >= 0; });
  if (any_open) {
    // A negative descriptor is passed over by poll.
    if (::poll(fds.data(), fds.size(), static_cast<int>(timeout.count())) < 0 && errno != EINTR) {
      return;
    }
  } else {
    // Children that closed their streams but have not ended yet: look again shortly.
    std::this_thread::sleep_for(std::min(timeout, std::chrono::milliseconds(10)));
  }
  // After a sleep, a timeout or an interruption the events are 0, and `take_output` merely checks
  // for the child's end.
  for (std::size_t c = 0; c < children.size(); ++c) {
    children[c]->take_output(fds[3 * c].revents, fds[3 * c + 1].revents);
  }
}

std::size_t wait_for_one(std::span<ChildProcess* const> children, std::chrono::seconds time_limit,
                         bool& timed_out) {
  timed_out = false;
  for (;;) {
    const auto now = std::chrono::steady_clock::now();
    auto wait = std::chrono::milliseconds(1000);
    for (std::size_t c = 0; c < children.size(); ++c) {
      // Tested before the deadline, so a child known to have ended is not reported as timed out.
      // It stays ended, so the caller must drop it from `children` before waiting for another.
      if (children[c]->ended()) return c;
      const auto deadline = children[c]->started() + time_limit;
      if (now >= deadline) {
        children[c]->stop();
        timed_out = true;
        return c;
      }
      // The cast rounds down, so 0.4 ms left would become a wait of 0 and a busy loop; the added
      // millisecond wakes just past the deadline.
      wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now) +
                                std::chrono::milliseconds(1));
    }
    wait_for_children(children, wait);
  }
}

std::string find_program(std::string_view name) {
  const char* path_variable = std::getenv("PATH");
  std::string_view directories = path_variable != nullptr ? path_variable : "";
  while (!directories.empty()) {
    const std::size_t colon = directories.find(':');
    const std::string_view directory = directories.substr(0, colon);
    directories.remove_prefix(colon == std::string_view::npos ? directories.size() : colon + 1);
    if (directory.empty()) continue;  // an empty entry would mean the working directory
    const std::filesystem::path candidate = std::filesystem::path(directory) / name;
    std::error_code error;
    // Directories can carry the execute permission too, hence the test for a regular file. The
    // error_code overload keeps an unreadable entry from throwing.
    if (std::filesystem::is_regular_file(candidate, error) &&
        ::access(candidate.c_str(), X_OK) == 0) {
      return candidate.string();
    }
  }
  return {};
}

int run_program(const std::string& program, const std::vector<std::string>& arguments,
                const std::string& directory) {
  ChildSettings settings;
  settings.keep_at_most = 0;
  std::optional<ChildProcess> child =
      ChildProcess::execute(settings, program, arguments, directory);
  if (!child) return -1;
  ChildProcess* const children[] = {&*child};
  while (!child->ended()) wait_for_children(children, std::chrono::milliseconds(1000));
  // A program that could not be executed gives 127 here, from the child, not -1.
  return child->exit_status().value_or(-1);
}

std::string said_in_one_line(std::string_view output) {
  std::string first;
  int lines = 0;
  while (!output.empty()) {
    // In "a\r\nb" the \r ends the first line and the \n leaves an empty one, which is skipped as
    // blank, so two lines are counted and the result is "a (and 1 more lines)".
    const std::size_t end = output.find_first_of("\r\n");
    const std::string_view line = output.substr(0, end);
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (++lines == 1) first = line.substr(line.find_first_not_of(" \t"), 200);
  }
  if (lines > 1) first += " (and " + std::to_string(lines - 1) + " more lines)";
  return first;
}

}  // namespace karvo
