// Routes: the visit's routing table. Every screen of the game has a ScreenId; every way from one
// screen into another is a named Route, and the table says for each route which screen it leads
// to, through which transition (kind, seconds, colour) that screen is entered and whether the
// button click sounds. Screens never build each other: a screen asks BaseScene::goTo(route) for
// the move, as a web page links by address. Routes.cpp is the one place that includes screens;
// read it top to bottom for the whole road of a visit.
//
// The same screen may be entered in several ways, each its own route: the status board from a
// treatment's arrow (a 2 s counter-clockwise radial wipe) and from its back key (a 0.5 s fade).
//
// A screen that is not built yet has its id and its routes but no builder: going there logs
// "<its class name> is not available yet" and the screen that asked stays (the click still
// sounds where its route asks for one).
//
// Adding a screen:
//   1. In Routes.cpp, include its header and put its builder (`&YourScene::scene`) into its row
//      of kScreens.
//   2. Its ways in and out are rows of kRoutes already; a new way (another transition into a
//      screen) is a new Route below with its row in kRoutes, at the same position.
//   3. In the screen, leave with goTo(Route::...), never with Director::replaceScene.
//
// Depends on: engine Scene and Color (the table builds the screens and their transitions through
// engine/fx/Transitions). Engine thread only.
#pragma once

#include <cstddef>

#include "engine/base/Color.h"
#include "engine/base/Object.h"
#include "engine/scene/Scene.h"

namespace dokkly {

// Every screen of a visit, in the order a visit meets them.
enum class ScreenId : int {
    Title,             // MainMenuScene
    PatientSelection,  // CharacterSelection
    Reception,         // DocTableScene
    Thermometer,       // tempratureScene
    Stethoscope,       // stethScene
    Throat,            // throatScene
    BloodPressure,     // BloodPressureScene
    StatusBoard,       // StatusScene
    Xray,              // XrayScene
    BoneSetting,       // OperationScene
    Injection,         // InjectionScene
    Stomach,           // TummyScene
    PillMaze,          // PillMazeScene
    PillThrow,         // PillThrowScene
    EndOfVisit,        // EndGameScene
    Count
};

// Every way from a screen into another (the table in Routes.cpp gives each its target and
// transition).
enum class Route : int {
    // The common button column of any screen.
    Home,    // to the title screen
    Replay,  // to the patient selection: a new visit
    // Title screen.
    Play,
    // Patient selection.
    PatientChosen,
    SelectionBack,
    // Reception.
    ReceptionNext,
    ReceptionBack,
    // Check-ups.
    ThermometerDone,
    ThermometerBack,
    StethoscopeDone,
    StethoscopeBack,
    ThroatDone,
    ThroatBack,
    BloodPressureDone,
    BloodPressureBack,
    // Status board: a cross-hair opens its treatment; the arrow ends the visit.
    BoardToInjection,
    BoardToXray,
    BoardToStomach,
    BoardToPillMaze,
    BoardToPillThrow,
    BoardNext,
    BoardBack,
    // Treatments.
    XrayNext,         // on to the bone setting
    BoneSettingDone,  // the cast is on: back to the board
    TreatmentDone,    // injection, pill maze, pill throw: back to the board by the arrow
    StomachDone,      // the hunt is over: back to the board
    TreatmentBack,    // the back key of every treatment: back to the board
    // End of visit.
    EndReplay,
    Count
};

// How a route's screen comes in (see engine/fx/Transitions.h).
enum class TransitionKind {
    Fade,  // through the route's colour
    CrossFade,
    MoveInFromLeft,
    MoveInFromRight,
    FlipX,          // horizontal zoom-flip
    RadialWipeCCW,  // counter-clockwise radial wipe
};

// When the route plays SoundManager::playButtonClick.
enum class Click {
    None,
    Before,  // before the next screen is built
    After,   // after the move is asked for
};

// A row of the route table.
struct RouteRow {
    Route route;
    ScreenId to;
    TransitionKind transition;
    float seconds;
    eng::Color3B colour;  // of a fade; ignored by the other kinds
    Click click;
};

// A row of the screen table. `build` makes an engine scene holding a new screen; null while the
// screen is not built.
struct ScreenRow {
    ScreenId id;
    const char* name;  // the screen's class name, also its scene's name in the trace
    eng::Ref<eng::Scene> (*build)();
};

// The rows (the references live for the whole process).
const RouteRow& routeRow(Route route);
const ScreenRow& screenRow(ScreenId id);

// A new scene holding the screen, or an empty Ref when the screen is not built yet (no log:
// the caller says what it does instead).
eng::Ref<eng::Scene> buildScreen(ScreenId id);
// `scene` wrapped in the route's transition, or an empty Ref (logged by the engine) when
// `scene` is null.
eng::Ref<eng::Scene> enterThrough(const RouteRow& row, eng::Scene* scene);

}  // namespace dokkly
