# shellcheck shell=bash
# Sourced by scripts/run, scripts/test and .ci/run: the Debian packages of scripts/packages.txt
# by purpose, and the installation of those that are missing.

packages_list="$(dirname "${BASH_SOURCE[0]}")/packages.txt"

# The purposes of the list, in its order, one a line.
package_purposes() {
  sed -n 's/^\([a-z]*\):.*/\1/p' "$packages_list"
}

# The packages of the purposes given, separated by spaces, in the list's order.
packages_of() {
  local wanted purpose packages found listed=() all=()
  for wanted in "$@"; do
    found=false
    while read -r purpose packages; do
      [[ $purpose == "$wanted:" ]] || continue
      read -r -a listed <<<"$packages"
      all+=("${listed[@]}")
      found=true
    done <"$packages_list"
    $found || { echo "$packages_list: no purpose '$wanted'" >&2; return 1; }
  done
  echo "${all[*]}"
}

# Whether dpkg has the package installed.
package_installed() {
  local status
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null) || return 1
  [[ ${status:1:1} == i ]]
}

# Whether sudo can run a command as root: without a password, or after asking for it at a
# terminal.
usable_sudo() {
  command -v sudo >/dev/null || return 1
  sudo -n true 2>/dev/null || { [[ -t 0 ]] && sudo -v; }
}

# Runs the apt-get command given with its output into the log $1; on failure, adds its exit
# status.
logged() {
  local log=$1 status=0
  shift
  "$@" >"$log" 2>&1 || status=$?
  ((status == 0)) || echo "apt-get exited with status $status" >>"$log"
  return "$status"
}

# The first error line of apt-get's log $1, or else its first warning, or else the last line,
# squeezed into one line of the report.
apt_reason() {
  { grep -m1 '^E: ' "$1" || grep -m1 '^W: ' "$1" || tail -n1 "$1"; } | tr -s '\t ' '  '
}

# install_missing_packages CALLER PURPOSE...: installs, with apt-get (through sudo when not
# root), the packages of the purposes that dpkg does not have. When it cannot (no dpkg or
# apt-get, neither root nor a usable sudo, apt-get failing, for instance without network), it
# prints one line on standard error, "CALLER: ... install by hand: PACKAGES", and returns 1;
# apt-get installs all of the packages or none.
install_missing_packages() {
  local caller=$1
  shift
  local list wanted=() missing=() apt=() package
  list=$(packages_of "$@") || return 1
  read -r -a wanted <<<"$list"
  if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "$caller: not a Debian or Ubuntu system (no dpkg-query or apt-get); install by hand" \
      "what these Debian packages provide: ${wanted[*]}" >&2
    return 1
  fi
  for package in "${wanted[@]}"; do
    package_installed "$package" || missing+=("$package")
  done
  ((${#missing[@]} > 0)) || return 0

  if ((EUID == 0)); then
    apt=(env DEBIAN_FRONTEND=noninteractive apt-get)
  elif usable_sudo; then
    apt=(sudo DEBIAN_FRONTEND=noninteractive apt-get)
  else
    echo "$caller: cannot install the missing packages (not root, and no usable sudo);" \
      "install by hand: ${missing[*]}" >&2
    return 1
  fi

  # The package lists first, so that without network the one line is all that is printed.
  local log reason=""
  log=$(mktemp "${TMPDIR:-/tmp}/karvo_apt.XXXXXX") || return 1
  if logged "$log" "${apt[@]}" -o APT::Update::Error-Mode=any -qq update; then
    echo "$caller: installing ${#missing[@]} missing packages: ${missing[*]}"
    logged "$log" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" ||
      reason=$(apt_reason "$log")
  else
    reason=$(apt_reason "$log")
  fi
  rm -f "$log"
  if [[ -n $reason ]]; then
    echo "$caller: cannot install the missing packages ($reason);" \
      "install by hand: ${missing[*]}" >&2
    return 1
  fi
  for package in "${missing[@]}"; do
    package_installed "$package" || {
      echo "$caller: apt-get did not install $package; install by hand: ${missing[*]}" >&2
      return 1
    }
  done
}
