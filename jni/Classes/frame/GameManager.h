// GameManager: the one object that outlives every screen. It holds the state of a visit (the
// patient, the treatments done, the items picked), the built-in item tables, the music switch of
// the common button column, the publisher setting, and the conversions from the 768 x 1024 design
// space to the window. Created on first use; never destroyed.
#pragma once

#include <array>
#include <string>

#include "content/BaseItem.h"
#include "engine/base/Geometry.h"
#include "engine/base/Object.h"

namespace eng {
class Menu;
}

namespace dokkly {

// Index of each treatment in GameManager::treatmentFlags (index 0 is unused).
enum Treatment : int {
    kTreatmentPillMaze = 1,
    kTreatmentInjection = 2,
    kTreatmentXray = 3,
    kTreatmentStomach = 4,
    kTreatmentPillThrow = 5,
};

class GameManager : public eng::Object {
public:
    static GameManager* sharedGameManager();

    bool init();
    // Builds the item tables: mazes, bones, bandages, plasters, stethoscopes.
    void getData();

    // Design x (of 768) and y (of 1024) to window points; the design space is stretched, not
    // letterboxed, on a window of another aspect.
    static float getWidthAdjustedPoint(float x);
    static float getHeightAdjustedPoint(float y);
    // A point given in design points of a picture (its pixels: every picture is drawn for the
    // 1024-point design height) to points in that picture's space. Unlike the two above it keeps
    // the picture's proportions on a window of another aspect.
    static eng::Vec2 getPictureAdjustedPoint(eng::Vec2 design);

    // Which publisher's privacy page the title screen opens: 1 the maker's own, 2 its second brand.
    int publisherChoice = 1;
    // True until the patient selection screen has been shown once in this process.
    bool firstSelectionVisit = true;
    // The title screen's button menu (owned by its scene graph, not by the manager).
    eng::Menu* activeMenu = nullptr;
    // "fiona_" or "ben_": the prefix of the chosen patient's pictures.
    std::string characterPrefix = "fiona_";
    // The sound toggle of the common button column.
    bool musicMuted = false;

    ItemList bonesList;
    ItemList bandagesList;
    ItemList plastersList;
    ItemList stethsList;
    ItemList mazesList;

    // True = that treatment is done. Indices 1 to 5 (see Treatment); 0 is unused.
    std::array<bool, 6> treatmentFlags{};

    // The item last picked of each kind; entries of the tables above, or null.
    BaseItem* chosenBandage = nullptr;
    BaseItem* chosenPlaster = nullptr;
    BaseItem* chosenStethoscope = nullptr;
};

}  // namespace dokkly
