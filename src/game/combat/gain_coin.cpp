/*
 * Credits one coin to the run record; without a roster or record nothing is added.
 */
#include "game/combat/gain_coin.h"

#include "game/flow/gameloop_data.h"

namespace aero {

void GainCoin::Gain(Alive&) {
    EnemyRoster* roster = EnemyRoster::Instance;
    if (roster != nullptr && roster->gameloopData != nullptr) {
        roster->gameloopData->SetCoins(1);
    }
}

}  // namespace aero
