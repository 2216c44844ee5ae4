#!/usr/bin/env bash
# HTTP throughput and latency of the leaderboard read at 256 and 2048 keep-alive connections.
#   tools/bench-server-http.sh DB_URL TOKENS_FILE [SECONDS]
# DB_URL must hold a board seeded by bench_server_store_bench --tokens TOKENS_FILE.
set -euo pipefail
cd "$(dirname "$0")/.."
db=${1:?database URL}
tokens=${2:?tokens file}
seconds=${3:-10}
port=$((20000 + RANDOM % 20000))
title=$(mktemp)
echo '{"tokenRatePerSecond":1e9,"addressRatePerSecond":1e9,"burst":1e9}' >"$title"
chmod 644 "$title"
run=()
[[ $(id -u) -eq 0 ]] && run=(runuser -u nobody --)
ulimit -n "$(ulimit -Hn)"
"${run[@]}" bash -c "exec build/release/aerolancet-server --db '$db' \
    --listen 127.0.0.1:$port --title '$title' --workers 16 --io-threads 4" \
    2> >(grep -v '^POST ' >&2) &
server=$!
for _ in $(seq 100); do
    curl -sf "http://127.0.0.1:$port/healthz" >/dev/null 2>&1 && break
    sleep 0.1
done
for connections in 256 2048; do
    echo "== $connections connections, $seconds s"
    TOKENS=$tokens wrk -t 4 -c "$connections" -d "${seconds}s" --timeout 10s --latency \
        -s bench/server/leaderboard.lua "http://127.0.0.1:$port" |
        grep -E 'Requests/sec|50%|99%|Socket errors|requests in|Non-2xx'
done
kill -TERM "$server"
wait "$server" || true
rm -f "$title"
