#!/usr/bin/env bash
# A Firebird server of the test bed's own: its root, configuration, security database (SYSDBA with
# the test bed's password), lock and temporary folders all in one folder, listening on a loopback
# port of its own. The machine's own server, its configuration and its users are never touched.
#
#   tools/testbed-server.sh start FOLDER   makes FOLDER when missing and starts its server unless it
#                                          runs; the calling process is one of the server's users
#   tools/testbed-server.sh stop FOLDER    the calling process is done with it: the server stops when
#                                          no process that started it still runs
#   tools/testbed-server.sh env FOLDER     the environment under which the client library, isql-fb,
#                                          gbak and the embedded engine reach that server, as NAME=value
#   tools/testbed-server.sh serve FOLDER   makes FOLDER when missing, prints "port N" and runs the
#                                          server in the foreground (a test that kills and restarts it)
#
# The client library reads the port from the firebird.conf of the root its environment names, so
# "localhost:path" and "localhost:service_mgr" reach the test bed's server under that environment.
set -euo pipefail

PASSWORD=plumbtide

usage() {
  echo "usage: $0 start|stop|env|serve FOLDER" >&2
  exit 2
}

(($# == 2)) || usage
COMMAND=$1
mkdir -p "$2"
FOLDER=$(cd "$2" && pwd)

# The installation's own files the root links to, and its programs.
installation() {
  local candidate
  for candidate in /opt/firebird /usr/lib/*/firebird/*; do
    [[ -d $candidate/plugins && -f $candidate/firebird.msg ]] && {
      echo "$candidate"
      return
    }
  done
  echo "testbed-server: no Firebird installation" >&2
  return 1
}
program() {
  local name
  for name in "$@"; do
    if [[ -x /opt/firebird/bin/$name ]]; then
      echo "/opt/firebird/bin/$name"
      return
    fi
    command -v "$name" && return
    [[ -x /usr/sbin/$name ]] && echo "/usr/sbin/$name" && return
  done
  echo "testbed-server: no $1 program" >&2
  return 1
}

environment() {
  printf '%s\n' "FIREBIRD=$FOLDER" "FIREBIRD_LOCK=$FOLDER/lock" "FIREBIRD_TMP=$FOLDER/tmp"
}
# Runs a program under the root's environment, without the caller's credentials.
mapfile -t ASSIGNMENTS < <(environment)
ROOT_ENV=(env -u ISC_USER -u ISC_PASSWORD "${ASSIGNMENTS[@]}")

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
port_of_root() { sed -n 's/^RemoteServicePort = //p' "$FOLDER/firebird.conf"; }
free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 30000))
    listening "$port" || {
      echo "$port"
      return
    }
  done
  echo "testbed-server: no free loopback port" >&2
  return 1
}

write_configuration() {
  printf '%s\n' "SecurityDatabase = $FOLDER/security.fdb" "RemoteServicePort = $1" "RemoteBindAddress = 127.0.0.1" \
    >"$FOLDER/firebird.conf"
  # The security database keeps its own users.
  printf '%s\n' "security.db = $FOLDER/security.fdb" "{" "  SecurityDatabase = $FOLDER/security.fdb" "}" \
    >"$FOLDER/databases.conf"
}

# The installation's files in the root: links, but the character sets' module is copied (loaded
# through a link, it installs no character set beyond the engine's built-in ones). A copy is
# replaced, never written over: a running engine may have it loaded.
link_installation() {
  local root entry target
  root=$(installation)
  for entry in plugins firebird.msg plugins.conf; do
    ln -sfn "$root/$entry" "$FOLDER/$entry"
  done
  [[ -L $FOLDER/intl ]] && rm -f "$FOLDER/intl"
  mkdir -p "$FOLDER/intl"
  for entry in "$root"/intl/*; do
    target=$FOLDER/intl/${entry##*/}
    [[ ! -L $target ]] && cmp -s "$entry" "$target" && continue
    cp -L "$entry" "$target.new"
    mv -f "$target.new" "$target"
  done
}

# The root, made once; a root whose making was cut short is made again.
prepare() {
  local port
  mkdir -p "$FOLDER/lock" "$FOLDER/tmp"
  link_installation
  if [[ -f $FOLDER/made ]]; then
    port=$(port_of_root)
    # A port another program took since is given up for a free one.
    if ! [[ -f $FOLDER/pid ]] || ! kill -0 "$(cat "$FOLDER/pid")" 2>/dev/null; then
      listening "$port" && write_configuration "$(free_port)"
    fi
    return 0
  fi
  write_configuration "$(free_port)"
  rm -f "$FOLDER/security.fdb"
  echo "create database '$FOLDER/security.fdb'; create user SYSDBA password '$PASSWORD'; commit; quit;" |
    "${ROOT_ENV[@]}" "$(program isql-fb isql)" -q -b -user SYSDBA >"$FOLDER/made.log" 2>&1 || {
    cat "$FOLDER/made.log" >&2
    echo "testbed-server: the security database of $FOLDER was not made" >&2
    return 1
  }
  touch "$FOLDER/made"
}

# The server at the root's port is this root's: it names the root as its own.
answers() {
  "${ROOT_ENV[@]}" ISC_USER=SYSDBA ISC_PASSWORD=$PASSWORD "$(program fbsvcmgr)" "127.0.0.1/$(port_of_root):service_mgr" \
    info_get_env 2>/dev/null | grep -qxF "Server root: $FOLDER/"
}
running() {
  [[ -f $FOLDER/pid ]] && kill -0 "$(cat "$FOLDER/pid")" 2>/dev/null && listening "$(port_of_root)"
}

# The processes using the server, one file each, named by process id.
add_user() {
  mkdir -p "$FOLDER/users"
  touch "$FOLDER/users/$1"
}
live_users() {
  local user
  for user in "$FOLDER"/users/*; do
    [[ -e $user ]] || continue
    if kill -0 "${user##*/}" 2>/dev/null; then echo "${user##*/}"; else rm -f "$user"; fi
  done
}

stop_server() {
  [[ -f $FOLDER/pid ]] || return 0
  local pid
  pid=$(cat "$FOLDER/pid")
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  rm -f "$FOLDER/pid"
}

start() {
  add_user "$1"
  running && return 0
  local server
  server=$(program firebird)
  for _ in 1 2 3; do
    prepare
    stop_server
    # Its own session, so a Ctrl-C of the test run does not reach it; the lock stays here.
    "${ROOT_ENV[@]}" setsid "$server" >"$FOLDER/server.log" 2>&1 </dev/null 9>&- &
    echo $! >"$FOLDER/pid"
    for _ in $(seq 150); do
      answers && return 0
      kill -0 "$(cat "$FOLDER/pid")" 2>/dev/null || break
      sleep 0.2
    done
    # Another program listening on the port answers for it: the next round takes another port.
    stop_server
  done
  cat "$FOLDER/server.log" >&2
  echo "testbed-server: the server of $FOLDER did not start" >&2
  return 1
}

stop() {
  rm -f "$FOLDER/users/$1"
  [[ -n $(live_users) ]] || stop_server
}

case $COMMAND in
  env) environment ;;
  serve)
    prepare
    echo "port $(port_of_root)"
    exec "${ROOT_ENV[@]}" "$(program firebird)"
    ;;
  start | stop)
    # One caller at a time; the caller is the process that ran this script.
    exec 9>"$FOLDER/.lock"
    flock 9
    "$COMMAND" "$PPID"
    ;;
  *) usage ;;
esac
