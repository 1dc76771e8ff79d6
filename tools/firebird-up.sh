#!/usr/bin/env bash
# Starts this machine's Firebird server when none listens on its port, through the system's service
# manager. It only starts it: its configuration, its users and their passwords are the
# administrator's, and nothing here changes them or stops a server. Safe to run when it already runs.
set -euo pipefail

# The port its configuration names, the client's default otherwise.
PORT=$(sed -n 's/^[[:space:]]*RemoteServicePort[[:space:]]*=[[:space:]]*\([0-9]\+\).*/\1/p' \
  /opt/firebird/firebird.conf /etc/firebird/*/firebird.conf 2>/dev/null | head -n 1 || true)
PORT=${PORT:-3050}

listening() { (exec 3<>"/dev/tcp/127.0.0.1/$PORT") 2>/dev/null; }

if listening; then
  echo "firebird-up: a Firebird server already listens on port $PORT"
  exit 0
fi

if [[ -d /run/systemd/system ]] && systemctl list-unit-files firebird3.0.service >/dev/null 2>&1; then
  systemctl start firebird3.0
elif [[ -x /etc/init.d/firebird3.0 ]]; then
  /etc/init.d/firebird3.0 start
else
  /usr/sbin/fbguard -daemon -forever
fi

for _ in $(seq 100); do
  if listening; then
    echo "firebird-up: the Firebird server listens on port $PORT"
    exit 0
  fi
  sleep 0.2
done
echo "firebird-up: the Firebird server did not start; see /var/log/firebird/" >&2
exit 1
