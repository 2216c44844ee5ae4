#!/usr/bin/env bash
# Fills the leaderboard of a game's data folder with pilots from around the world, for the
# README's picture of a busy board: nine accounts with names, countries and scores, and the
# folder's own player named "Maverick" (GB) among them.
#   tools/seed-leaderboard.sh DATA_DIR
# The game must not be running on DATA_DIR. A folder the game never used gets its account first.
set -euo pipefail
cd "$(dirname "$0")/.."
data=${1:?data folder}
game=build/release/aerolancet
[[ -f $data/device-id ]] || LC_ALL=en_GB.UTF-8 "$game" --headless --seconds 1 --data-dir "$data" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The database with its write-ahead log: what the last writer left there is part of it.
for file in server.db server.db-wal; do
    [[ -f $data/$file ]] && cp "$data/$file" "$work/$file"
done
# As root the server runs as nobody, on a copy of the database in a folder of its own.
run=()
if [[ $(id -u) -eq 0 ]]; then
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chown -R nobody:nogroup "$work"
fi
"${run[@]}" build/release/aerolancet-server --db "sqlite:$work/server.db" --listen 127.0.0.1:0 \
    2>"$work/server.log" &
server=$!
port=
for _ in $(seq 100); do
    port=$(sed -n 's/^aerolancet-server: serving on 127.0.0.1:\([0-9]*\) .*/\1/p' "$work/server.log")
    [[ -n $port ]] && curl -sf "http://127.0.0.1:$port/healthz" >/dev/null 2>&1 && break
    sleep 0.1
done
[[ -n $port ]] || { cat "$work/server.log" >&2; exit 1; }
post() {  # path, body, [token]
    curl -sf -X POST "http://127.0.0.1:$port$1" -H 'Content-Type: application/json' \
        ${3:+-H "X-Session-Token: $3"} -d "$2"
}
pilot() {  # custom id, country, name, score
    local token
    token=$(post /v1/login/custom-id "{\"customId\":\"$1\",\"createAccount\":true,\"country\":\"$2\"}" |
        sed -n 's/.*"sessionToken":"\([0-9a-f]*\)".*/\1/p')
    post /v1/profile/display-name "{\"displayName\":\"$3\"}" "$token" >/dev/null
    post /v1/statistics/update "{\"statistics\":[{\"statisticName\":\"XP\",\"value\":$4}]}" \
        "$token" >/dev/null
}
pilot seed-skyfox US Skyfox 1840
pilot seed-astrid SE Astrid 1620
pilot seed-kenji JP Kenji 1475
pilot seed-amara NG Amara 1210
pilot seed-lucia ES "Lucía" 990
pilot "$(cat "$data/device-id")" GB Maverick 870
pilot seed-hans DE Hans 760
pilot seed-chloe FR "Chloé" 545
pilot seed-rafael BR Rafael 410
pilot seed-priya IN Priya 260
kill -TERM "$server"
wait "$server" || true
rm -f "$data/server.db-wal" "$data/server.db-shm"
for file in server.db server.db-wal; do
    [[ -f $work/$file ]] && cp "$work/$file" "$data/$file"
done
echo "seeded the board of $data"
