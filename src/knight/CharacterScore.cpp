// The run's figures: score for distance, and the last run's figures for the screens after it.
#include "knight/Character.h"

namespace brv {

void Character::AddDistanceScore(float distance) {
    ScoreFloat += distance * 2.5f * float(ScoreMultiplier);
    Score = int(ScoreFloat);
}

void Character::AddLoot(int amount) {
    lootCollected += amount;
    ScoreFloat += 2.0f * float(amount) * float(ScoreMultiplier);
    Score = int(ScoreFloat);
}

void Character::PopulateLastRun() {
    LastRunScore = Score;
    LastRunLoot = lootCollected;
    LastRunDistance = int(distanceTraveled);
    LastRunBoost = 0;
}

}  // namespace brv
