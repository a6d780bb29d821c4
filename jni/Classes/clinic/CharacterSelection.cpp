/*
 * Starts a visit by letting the player choose between two patients. init clears the treatment
 * flags in the shared GameManager, then builds a panel and two pulsing picture buttons on the
 * background. A tap sends an analytics event and goes through pick, which stores the picture
 * prefix before it asks for the next route. When an earlier selection screen has already cleared
 * firstSelectionVisit, init also queues a delayed interstitial request.
 */
#include "clinic/CharacterSelection.h"

#include "ads/KippoAdServiceX.h"
#include "bridges/GoogleAnalyticsX.h"
#include "engine/action/Actions.h"
#include "frame/ActionsManager.h"
#include "frame/GameManager.h"
#include "frame/SoundManager.h"

namespace dokkly {

using namespace eng;

namespace {

constexpr float kInterstitialDelaySeconds = 1.5f;

}  // namespace

Ref<CharacterSelection> CharacterSelection::create() {
    return makeObject<CharacterSelection>();
}

Ref<Scene> CharacterSelection::scene() {
    return sceneWith<CharacterSelection>();
}

bool CharacterSelection::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Character Selection");
    setBackground("1_DocTable/Background.png");
    SoundManager::sharedSoundManager()->playBackgroundMusic();

    // A new visit: every treatment is pending again.
    GameManager* gm = GameManager::sharedGameManager();
    // Just the treatments listed here are cleared, so a new treatment needs its constant in this
    // list to become pending again on the next visit.
    for (int t : {kTreatmentInjection, kTreatmentPillMaze, kTreatmentPillThrow, kTreatmentXray,
                  kTreatmentStomach}) {
        gm->treatmentFlags[t] = false;
    }

    Size bg = background->getContentSize();
    Ref<Sprite> panel = Sprite::create("CharacterSelection/Background.png");
    panel->setPosition(0.5f * bg.width, 0.5f * bg.height);
    panel->setScale(0.95f);
    background->addChild(panel.get());
    panel_ = panel.get();

    Ref<ImageButton> ben =
        ImageButton::create("Character/ben_button.png", "Character/ben_button.png",
                            [this](ImageButton*) { onBenClicked(); });
    Ref<ImageButton> fiona =
        ImageButton::create("Character/fiona_button.png", "Character/fiona_button.png",
                            [this](ImageButton*) { onFionaClicked(); });
    // Checked before the pointers are used for sizes and positions below; returning false makes
    // init fail.
    if (!ben || !fiona) {
        log("CharacterSelection: a patient button could not be made");
        return false;
    }
    ben_ = ben.get();
    fiona_ = fiona.get();
    // Anchored at their centres, the two buttons touch at the centre line.
    ben_->setPosition(0.5f * bg.width - 0.5f * ben_->getContentSize().width, 0.5f * bg.height);
    // With a background 1000 wide and a button 300 wide, the centre lands at 500 + 150 = 650,
    // which puts the left edge on the centre line at 500.
    fiona_->setPosition(0.5f * bg.width + 0.5f * fiona_->getContentSize().width, 0.5f * bg.height);
    // Different step lengths, so the two pulses drift out of step.
    ben_->runAction(ActionsManager::getRepeatingScaleAction(0.5f, 0.95f, 1.0f));
    fiona_->runAction(ActionsManager::getRepeatingScaleAction(0.45f, 0.95f, 1.0f));
    Ref<Menu> menu = Menu::create({ben_, fiona_});
    menu->setPosition(0, 0);
    background->addChild(menu.get());

    addBaseButtons();

    // The flag lives in the shared GameManager, so it outlasts this screen: the first one to get
    // here clears it and queues nothing.
    if (gm->firstSelectionVisit) {
        gm->firstSelectionVisit = false;
    } else {
        // An action of the screen itself, so it is dropped if the screen goes within the
        // delay; also while it is leaving through a transition, during which it still runs.
        runAction(Sequence::create(
            {DelayTime::create(kInterstitialDelaySeconds), CallFunc::create([this] {
                 if (isLeaving()) return;
                 KippoAdServiceX::sharedKippoAdServiceX()->NAS_ShowInterstitial("game_start");
             })}));
    }
    return true;
}

// The prefix has to be stored before the route is taken, because the reception builds its picture
// name from it: "fiona_" becomes Character/fiona_crying.png.
void CharacterSelection::pick(const char* prefix) {
    GameManager::sharedGameManager()->characterPrefix = prefix;
    goTo(Route::PatientChosen);
}

void CharacterSelection::onFionaClicked() {
    GoogleAnalyticsX::GA_sendEvent("Game_Play", "Selection", "Fiona");
    pick("fiona_");
}

void CharacterSelection::onBenClicked() {
    GoogleAnalyticsX::GA_sendEvent("Game_Play", "Selection", "Ben");
    pick("ben_");
}

void CharacterSelection::keyBackClicked() {
    goTo(Route::SelectionBack);
}

}  // namespace dokkly
