#!/usr/bin/env bash
# A throw-away PostgreSQL 15 cluster on loopback for the server's tests and benchmarks.
#   tools/pg-cluster.sh start DIR PORT   creates DIR, starts the cluster, prints its URL
#   tools/pg-cluster.sh stop DIR         stops it and removes DIR
# Run as root it runs the cluster as the postgres user, since PostgreSQL refuses root.
set -euo pipefail

bin=/usr/lib/postgresql/15/bin
command=${1:?start or stop}
dir=${2:?a folder for the cluster}

as_owner() {
    if [[ $(id -u) -eq 0 ]]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

case "$command" in
start)
    port=${3:?a port}
    mkdir -p "$dir"
    [[ $(id -u) -eq 0 ]] && chown postgres: "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -U postgres -A trust --no-sync -E UTF8 >"$dir/initdb.log"
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -o \
        "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=on -c max_connections=400 \
         -c shared_buffers=256MB" start >/dev/null
    echo "postgresql://postgres@127.0.0.1:$port/postgres"
    ;;
stop)
    as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start DIR PORT | stop DIR" >&2
    exit 2
    ;;
esac
