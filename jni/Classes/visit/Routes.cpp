#include "visit/Routes.h"

#include <array>

#include "checkup/BloodPressureScene.h"
#include "checkup/stethScene.h"
#include "checkup/tempratureScene.h"
#include "checkup/throatScene.h"
#include "clinic/CharacterSelection.h"
#include "clinic/DocTableScene.h"
#include "clinic/EndGameScene.h"
#include "clinic/MainMenuScene.h"
#include "clinic/StatusScene.h"
#include "engine/base/Log.h"
#include "engine/fx/Transitions.h"
#include "treatment/InjectionScene.h"
#include "treatment/OperationScene.h"
#include "treatment/PillMazeScene.h"
#include "treatment/PillThrowScene.h"
#include "treatment/TummyScene.h"
#include "treatment/XrayScene.h"

namespace dokkly {

using eng::Color3B;

namespace {

constexpr size_t kScreenCount = static_cast<size_t>(ScreenId::Count);
constexpr size_t kRouteCount = static_cast<size_t>(Route::Count);

// Every screen, in ScreenId order. A null builder: not built yet.
constexpr std::array<ScreenRow, kScreenCount> kScreens = {{
    {ScreenId::Title, "MainMenuScene", &MainMenuScene::scene},
    {ScreenId::PatientSelection, "CharacterSelection", &CharacterSelection::scene},
    {ScreenId::Reception, "DocTableScene", &DocTableScene::scene},
    {ScreenId::Thermometer, "tempratureScene", &tempratureScene::scene},

    // The stethoscope and heart monitor.
    {ScreenId::Stethoscope, "stethScene", &stethScene::scene},

    // The throat check.
    {ScreenId::Throat, "throatScene", &throatScene::scene},

    // The blood pressure.
    {ScreenId::BloodPressure, "BloodPressureScene", &BloodPressureScene::scene},

    // The status board.
    {ScreenId::StatusBoard, "StatusScene", &StatusScene::scene},

    // The x-ray.
    {ScreenId::Xray, "XrayScene", &XrayScene::scene},

    // The bone setting and cast.
    {ScreenId::BoneSetting, "OperationScene", &OperationScene::scene},

    // The injection and bandage.
    {ScreenId::Injection, "InjectionScene", &InjectionScene::scene},

    // The stomach bacteria hunt.
    {ScreenId::Stomach, "TummyScene", &TummyScene::scene},

    // The pill maze.
    {ScreenId::PillMaze, "PillMazeScene", &PillMazeScene::scene},

    // The pill throw.
    {ScreenId::PillThrow, "PillThrowScene", &PillThrowScene::scene},

    // The end of the visit.
    {ScreenId::EndOfVisit, "EndGameScene", &EndGameScene::scene},
}};

constexpr Color3B kWhite = Color3B::white();
constexpr Color3B kBlack = Color3B::black();
using enum TransitionKind;

// The road of a visit, in Route order: where each way leads and how that screen comes in.
constexpr std::array<RouteRow, kRouteCount> kRoutes = {{
    // {route, the screen it leads to, transition, seconds, colour of a fade, click}
    // The common column, from any screen.
    {Route::Home, ScreenId::Title, Fade, 0.5f, kWhite, Click::After},
    {Route::Replay, ScreenId::PatientSelection, Fade, 0.5f, kWhite, Click::After},
    // Title: play.
    {Route::Play, ScreenId::PatientSelection, FlipX, 1, kBlack, Click::After},
    // Patient selection: Fiona or Ben; back.
    {Route::PatientChosen, ScreenId::Reception, Fade, 2, kWhite, Click::None},
    {Route::SelectionBack, ScreenId::Title, Fade, 1, kBlack, Click::After},
    // Reception: the arrow to the first check-up; back.
    {Route::ReceptionNext, ScreenId::Thermometer, MoveInFromRight, 0.5f, kBlack, Click::After},
    {Route::ReceptionBack, ScreenId::PatientSelection, Fade, 0.5f, kBlack, Click::After},
    // Check-ups, each on to the next by a cross-fade; their back keys fade.
    {Route::ThermometerDone, ScreenId::Stethoscope, CrossFade, 0.5f, kBlack, Click::After},
    {Route::ThermometerBack, ScreenId::Stethoscope, Fade, 0.5f, kBlack, Click::After},
    {Route::StethoscopeDone, ScreenId::Throat, CrossFade, 0.5f, kBlack, Click::After},
    {Route::StethoscopeBack, ScreenId::BloodPressure, Fade, 0.5f, kBlack, Click::After},
    {Route::ThroatDone, ScreenId::BloodPressure, CrossFade, 0.5f, kBlack, Click::None},
    {Route::ThroatBack, ScreenId::Thermometer, Fade, 0.5f, kBlack, Click::After},
    {Route::BloodPressureDone, ScreenId::StatusBoard, CrossFade, 0.5f, kBlack, Click::After},
    {Route::BloodPressureBack, ScreenId::Reception, Fade, 0.5f, kBlack, Click::After},
    // Status board: a cross-hair (the click first), the arrow to the end, back.
    {Route::BoardToInjection, ScreenId::Injection, Fade, 2, kWhite, Click::Before},
    {Route::BoardToXray, ScreenId::Xray, Fade, 2, kWhite, Click::Before},
    {Route::BoardToStomach, ScreenId::Stomach, Fade, 2, kWhite, Click::Before},
    {Route::BoardToPillMaze, ScreenId::PillMaze, Fade, 2, kWhite, Click::Before},
    {Route::BoardToPillThrow, ScreenId::PillThrow, Fade, 2, kWhite, Click::Before},
    {Route::BoardNext, ScreenId::EndOfVisit, MoveInFromRight, 0.5f, kBlack, Click::After},
    {Route::BoardBack, ScreenId::Throat, Fade, 0.5f, kBlack, Click::After},
    // Treatments: their arrows wipe back to the board, their back keys fade.
    {Route::XrayNext, ScreenId::BoneSetting, RadialWipeCCW, 2, kBlack, Click::After},
    {Route::BoneSettingDone, ScreenId::StatusBoard, RadialWipeCCW, 2, kBlack, Click::None},
    {Route::TreatmentDone, ScreenId::StatusBoard, RadialWipeCCW, 2, kBlack, Click::After},
    {Route::StomachDone, ScreenId::StatusBoard, Fade, 2, kWhite, Click::None},
    {Route::TreatmentBack, ScreenId::StatusBoard, Fade, 0.5f, kBlack, Click::After},
    // End of visit: replay (and back).
    {Route::EndReplay, ScreenId::PatientSelection, MoveInFromLeft, 0.5f, kBlack, Click::None},
}};

// Rows stand at their enum's position, so a lookup is an index.
constexpr bool inOrder() {
    for (size_t i = 0; i < kScreenCount; ++i) {
        if (static_cast<size_t>(kScreens[i].id) != i) return false;
    }
    for (size_t i = 0; i < kRouteCount; ++i) {
        if (static_cast<size_t>(kRoutes[i].route) != i) return false;
    }
    return true;
}
static_assert(inOrder(), "a row of kScreens or kRoutes is out of its enum's order");

}  // namespace

const RouteRow& routeRow(Route route) {
    auto i = static_cast<size_t>(route);
    if (i >= kRouteCount) {
        eng::log("routeRow: no route %zu; going home", i);
        return kRoutes[static_cast<size_t>(Route::Home)];
    }
    return kRoutes[i];
}

const ScreenRow& screenRow(ScreenId id) {
    auto i = static_cast<size_t>(id);
    if (i >= kScreenCount) {
        eng::log("screenRow: no screen %zu; the title screen stands in", i);
        return kScreens[static_cast<size_t>(ScreenId::Title)];
    }
    return kScreens[i];
}

eng::Ref<eng::Scene> buildScreen(ScreenId id) {
    const ScreenRow& row = screenRow(id);
    return row.build ? row.build() : eng::Ref<eng::Scene>();
}

eng::Ref<eng::Scene> enterThrough(const RouteRow& row, eng::Scene* scene) {
    switch (row.transition) {
        case Fade:
            return eng::TransitionFade::create(row.seconds, scene, row.colour);
        case CrossFade:
            return eng::TransitionCrossFade::create(row.seconds, scene);
        case MoveInFromLeft:
            return eng::TransitionMoveInL::create(row.seconds, scene);
        case MoveInFromRight:
            return eng::TransitionMoveInR::create(row.seconds, scene);
        case FlipX:
            return eng::TransitionFlipX::create(row.seconds, scene);
        case RadialWipeCCW:
            return eng::TransitionProgressRadialCCW::create(row.seconds, scene);
    }
    return eng::TransitionFade::create(row.seconds, scene, row.colour);
}

}  // namespace dokkly
