#!/bin/sh
# A throwaway PostgreSQL cluster for the tests of the store on a server:
#   pg-cluster.sh start DIR   initdb into DIR/data and start the server on a
#                             Unix socket in DIR/socket, no TCP port
#   pg-cluster.sh stop DIR    stop it and remove DIR
# The tests reach it through the socket folder (TARVO_PG_SOCKET) as the user
# postgres, with trust authentication: nothing but this machine's users can
# reach a socket. initdb refuses to run as root, so under root the server
# runs as the user postgres (runuser). The server binaries are those of
# Debian's postgresql-15 (scripts/install-deps.sh --tests installs them), or
# of the folder TARVO_PG_BIN; without them the start fails loudly, and so do
# the tests that need the server.
set -eu
ACTION="${1:-}"
DIR="${2:-}"
if [ -z "$ACTION" ] || [ -z "$DIR" ]; then
    echo "pg-cluster.sh: start|stop DIR" >&2
    exit 2
fi
BIN="${TARVO_PG_BIN:-}"
if [ -z "$BIN" ]; then
    for d in /usr/lib/postgresql/15/bin /usr/lib/postgresql/*/bin; do
        if [ -x "$d/pg_ctl" ]; then BIN="$d"; break; fi
    done
fi
if [ -z "$BIN" ] || [ ! -x "$BIN/pg_ctl" ] || [ ! -x "$BIN/initdb" ]; then
    echo "pg-cluster.sh: no PostgreSQL server found (initdb, pg_ctl); install postgresql-15" \
         "(scripts/install-deps.sh --tests) or set TARVO_PG_BIN" >&2
    exit 1
fi
AS=""
if [ "$(id -u)" -eq 0 ]; then AS="runuser -u postgres --"; fi

# Stops the cluster of DIR, wherever it lives, and removes its folders.
stop_cluster() {
    base="$DIR"
    if [ -f "$DIR/elsewhere" ]; then base="$(cat "$DIR/elsewhere")"; fi
    if [ -f "$base/data/postmaster.pid" ]; then
        $AS "$BIN/pg_ctl" -D "$base/data" -m fast -w stop >/dev/null 2>&1 ||
            $AS "$BIN/pg_ctl" -D "$base/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    if [ "$base" != "$DIR" ]; then rm -rf "$base"; fi
    rm -rf "$DIR"
}

case "$ACTION" in
start)
    # A cluster left by a run that was stopped midway goes first.
    stop_cluster
    mkdir -p "$DIR"
    chmod 755 "$DIR"
    # The server's user must reach its folders, and a socket's path has at
    # most 107 bytes: where the build tree is out of the user's reach (a
    # home folder only root enters) or too deep, the cluster lives in a
    # temporary folder, DIR/socket links to its socket folder and
    # DIR/elsewhere names it for the stop.
    BASE="$DIR"
    if [ ${#DIR} -gt 80 ] || { [ -n "$AS" ] && ! $AS test -x "$DIR"; }; then
        BASE="$(mktemp -d /tmp/tarvo-pg.XXXXXX)"
        chmod 755 "$BASE"
        echo "$BASE" >"$DIR/elsewhere"
        ln -s "$BASE/socket" "$DIR/socket"
    fi
    mkdir -p "$BASE/data" "$BASE/socket"
    if [ -n "$AS" ]; then chown postgres "$BASE/data" "$BASE/socket"; fi
    $AS "$BIN/initdb" -D "$BASE/data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 >"$DIR/initdb.log" 2>&1 || {
        cat "$DIR/initdb.log" >&2
        exit 1
    }
    # A test's cluster needs no durability: no disk syncs.
    $AS "$BIN/pg_ctl" -D "$BASE/data" -w -l "$BASE/socket/server.log" \
        -o "-k $BASE/socket -c listen_addresses= -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
        start >/dev/null || {
        cat "$BASE/socket/server.log" >&2
        exit 1
    }
    echo "pg-cluster.sh: server on $BASE/socket"
    ;;
stop)
    stop_cluster
    ;;
*)
    echo "pg-cluster.sh: start|stop DIR" >&2
    exit 2
    ;;
esac
