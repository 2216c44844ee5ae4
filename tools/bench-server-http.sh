#!/usr/bin/env bash
# HTTP throughput and latency of the leaderboard read at 256 and 2048 keep-alive connections.
#   tools/bench-server-http.sh DB_URL TOKENS_FILE [SECONDS]
# DB_URL must hold a board seeded by bench_server_store_bench --tokens TOKENS_FILE.
# WORKERS, IO_THREADS, WRK_THREADS, CONNECTIONS (a list) and SERVER (the program, e.g. another
# build's, to compare) override the defaults below.
# A fresh server serves each connection count, so its closing count of connections served
# (one of them the readiness probe) belongs to that run alone.
set -euo pipefail
cd "$(dirname "$0")/.."
db=${1:?database URL}
tokens=${2:?tokens file}
seconds=${3:-10}
# SQLite's readers share one file in this process: beyond about one worker per free core they
# only queue on each other. On PostgreSQL a worker answers up to 32 waiting board reads with one
# statement and keeps two in flight. The server's own default of 8 served the most on a quiet
# machine on both stores (on a loaded one, 4 served more on PostgreSQL).
workers=${WORKERS:-8}
server_program=${SERVER:-build/release/aerolancet-server}
io_threads=${IO_THREADS:-4}
wrk_threads=${WRK_THREADS:-4}
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
echo '{"tokenRatePerSecond":1e9,"addressRatePerSecond":1e9,"burst":1e9}' >"$work/title.json"
chmod 644 "$work/title.json"
# As root the server runs as nobody; setpriv, unlike runuser, keeps the raised open-file limit.
run=()
[[ $(id -u) -eq 0 ]] && run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
ulimit -n "$(ulimit -Hn)"
for connections in ${CONNECTIONS:-256 2048}; do
    log="$work/server-$connections.log"
    touch "$log"
    chmod 666 "$log"
    "${run[@]}" "$server_program" --db "$db" --listen 127.0.0.1:0 \
        --title "$work/title.json" --workers "$workers" --io-threads "$io_threads" 2>"$log" &
    server=$!
    # A free port the server picked itself, read from its first line.
    port=
    for _ in $(seq 300); do
        port=$(sed -n 's/^aerolancet-server: serving on 127.0.0.1:\([0-9]*\) .*/\1/p' "$log")
        [[ -n $port ]] && curl -sf "http://127.0.0.1:$port/healthz" >/dev/null 2>&1 && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z $port ]]; then
        echo "the server did not start:" >&2
        cat "$log" >&2
        exit 1
    fi
    echo "== $connections connections, $seconds s ($workers workers, $io_threads I/O threads," \
        "load average $(cut -d' ' -f1 /proc/loadavg))"
    TOKENS=$tokens wrk -t "$wrk_threads" -c "$connections" -d "${seconds}s" --timeout 10s \
        --latency -s bench/server/leaderboard.lua "http://127.0.0.1:$port" |
        grep -E 'Requests/sec|50%|99%|Socket errors|requests in|Non-2xx' || true
    kill -TERM "$server"
    wait "$server" || true
    grep -E '^aerolancet-server: stopped' "$log" | sed 's/^aerolancet-server: stopped; /server: /'
    grep -vE '^(aerolancet-server:|(GET|POST) .* 200 [0-9]+us$)' "$log" | head -5 || true
done
