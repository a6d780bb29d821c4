/*
 * Keeps the visit state and item tables in one lazily made instance, and converts design
 * coordinates with the director's figures read afresh on each call.
 */
#include "frame/GameManager.h"

#include "content/DataProvider.h"
#include "engine/scene/Director.h"

namespace dokkly {

GameManager* GameManager::sharedGameManager() {
    // Lives for the whole process: the Ref is never released.
    static eng::Ref<GameManager> manager = eng::makeObject<GameManager>();
    return manager.get();
}

bool GameManager::init() {
    publisherChoice = 1;
    firstSelectionVisit = true;
    activeMenu = nullptr;
    musicMuted = false;
    treatmentFlags.fill(false);
    getData();
    characterPrefix = "fiona_";
    return true;
}

void GameManager::getData() {
    mazesList = DataProvider::getMazesData();
    bonesList = DataProvider::getBonesData();
    bandagesList = DataProvider::getBandageData();
    plastersList = DataProvider::getPlasterData();
    stethsList = DataProvider::getStethData();
}

// On a window 1536 points wide, 384 becomes 384 * (1536 / 768) = 768.
float GameManager::getWidthAdjustedPoint(float x) {
    return x * (eng::Director::shared().getWinSize().width / 768.0f);
}

float GameManager::getHeightAdjustedPoint(float y) {
    return y * (eng::Director::shared().getWinSize().height * (1.0f / 1024.0f));
}

// One factor serves both axes, which keeps the proportions: with a scale factor of 2, (100, 40)
// becomes (50, 20).
eng::Vec2 GameManager::getPictureAdjustedPoint(eng::Vec2 design) {
    return design * (1 / eng::Director::shared().getContentScaleFactor());
}

}  // namespace dokkly
