/*
 * Deletes expired sessions and old request keys in small transactions, on a timer. The sweeper's
 * own thread only keeps time: each round it submits a job to the worker pool, and that job does
 * the deleting on the worker's connection. The mutex guards stopping_, busy_ and rounds_, and
 * wake_ signals both a stop request and the end of a job. Stop the sweeper before the pool,
 * because a job the pool never runs would leave busy_ set and Stop waiting.
 */
#include "server/sweeper.h"

#include <chrono>

namespace aero::server {

namespace {

// Deletes by key through a bounded select, a form both engines take (neither limits a DELETE
// in its default build).
std::int64_t DeleteBatches(Connection& db, const char* sql, std::int64_t before,
                           const SweepLimits& limits) {
    std::int64_t total = 0;
    for (int round = 0; round < limits.batches; ++round) {
        Transaction tx(db, true);
        // RETURNING yields one row per deleted row, so the size of the result is the count.
        std::int64_t deleted =
            static_cast<std::int64_t>(db.Run(sql, {before, limits.batch}).Size());
        tx.Commit();
        total += deleted;
        // A short batch means nothing is left: 1200 expired rows go as 500, 500 and 200, then the
        // loop ends.
        if (deleted < limits.batch) {
            break;
        }
    }
    return total;
}

}  // namespace

SweepCounts SweepExpired(Connection& db, std::int64_t now, std::int64_t keySeconds,
                         SweepLimits limits) {
    SweepCounts counts;
    counts.sessions = DeleteBatches(db,
                                    "DELETE FROM sessions WHERE token_hash IN (SELECT token_hash "
                                    "FROM sessions WHERE expires_at <= $1 LIMIT $2) "
                                    "RETURNING token_hash",
                                    now, limits);
    counts.idempotencyKeys =
        DeleteBatches(db,
                      "DELETE FROM idempotency WHERE (account_id, key) IN (SELECT account_id, key "
                      "FROM idempotency WHERE created_at <= $1 LIMIT $2) RETURNING key",
                      now - keySeconds, limits);
    return counts;
}

Sweeper::Sweeper(WorkerPool& workers, Clock clock, std::int64_t keySeconds, double intervalSeconds)
    : workers_(workers),
      clock_(std::move(clock)),
      keySeconds_(keySeconds),
      intervalSeconds_(intervalSeconds),
      thread_([this] { Run(); }) {}

Sweeper::~Sweeper() {
    Stop();
}

void Sweeper::Stop() {
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
        // The job uses this object, so it has to finish before the members go away.
        wake_.wait(lock, [this] { return !busy_; });
    }
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::int64_t Sweeper::Rounds() const {
    std::lock_guard lock(mutex_);
    return rounds_;
}

void Sweeper::Run() {
    auto interval = std::chrono::duration<double>(intervalSeconds_);
    std::unique_lock lock(mutex_);
    for (;;) {
        // The end of a job also notifies wake_, but the predicate sends the thread back to wait
        // out the rest of its interval.
        wake_.wait_for(lock, interval, [this] { return stopping_; });
        if (stopping_) {
            return;
        }
        if (busy_) {
            continue;
        }
        busy_ = true;
        lock.unlock();
        workers_.Submit([this](Connection* db) {
            if (db) {
                try {
                    SweepExpired(*db, clock_(), keySeconds_);
                } catch (const StoreError&) {
                    // A lost lock race or a brief outage: the next round sweeps what is left.
                }
            }
            // Reached with a null connection or after a StoreError too, so a failed round still
            // clears busy_ and is counted. Notifying under the lock keeps Stop from returning
            // while wake_ is in use.
            std::lock_guard done(mutex_);
            busy_ = false;
            ++rounds_;
            wake_.notify_all();
        });
        lock.lock();
    }
}

}  // namespace aero::server
