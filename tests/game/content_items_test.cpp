// The built-in item tables and their image rules.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "content/DataProvider.h"
#include "content/Items.h"
#include "content/Maze.h"

using namespace dokkly;

namespace {

// Gives a borrowed pointer, valid while the list or another reference keeps the item alive, and
// null when the item is of another type.
template <class T>
T* as(const eng::Ref<BaseItem>& item) {
    return dynamic_cast<T*>(item.get());
}

}  // namespace

TEST(ItemTables, HaveTheirRowsInTableOrderWithTheImageRulesOfTheirKind) {
    struct Case {
        ItemList list;
        size_t count;
        const char* kind;
        const char* firstInGame;
        const char* lastGrid;
    } cases[] = {
        {DataProvider::getBandageData(), 9, "Bandage", "PopupLayer/Bandage/1.png",
         "PopupLayer/Bandage/9.png"},
        {DataProvider::getPlasterData(), 9, "Plaster", "PopupLayer/Plaster/plaster1.png",
         "PopupLayer/Plaster_Grid/plaster9.png"},
        {DataProvider::getStethData(), 9, "Stethoscope", "PopupLayer/Steth/1.png",
         "PopupLayer/Steth_Grid/9.png"},
        {DataProvider::getBonesData(), 10, "Bone", "4_Treatment/BoneScene/Bones/big_1.png", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Stops the test on a wrong count, so front() and back() below are not called on an empty
        // list.
        ASSERT_EQ(c.list.size(), c.count);
        for (auto& item : c.list) {
            EXPECT_EQ(item->getKind(), c.kind);
            EXPECT_EQ(item->getFirstValue(), 10);
            EXPECT_EQ(item->getSecondValue(), 10);
        }
        // The two ends of a table show its order, and between them both image rules. Bandages use
        // one folder for both pictures, while plasters and stethoscopes take the picker's picture
        // from a separate _Grid folder.
        EXPECT_EQ(c.list.front()->getInGameImageName(), c.firstInGame);
        EXPECT_EQ(c.list.back()->getGridImageName(), c.lastGrid);
    }
}

TEST(ItemTables, NamesFollowTheirRows) {
    auto bandages = DataProvider::getBandageData();
    // Index 4 is the fifth row, so the number in the name is the index plus one.
    EXPECT_EQ(bandages[4]->getName(), "bandage_5");
    EXPECT_EQ(bandages[4]->getImageName(), "5");
    EXPECT_EQ(as<Bandage>(bandages[4])->getColour(), (eng::Color3B{255, 102, 0}));
    // A bandage's picker picture is its station picture.
    EXPECT_EQ(bandages[4]->getGridImageName(), bandages[4]->getInGameImageName());

    auto steths = DataProvider::getStethData();
    // Name and image differ here: the ninth stethoscope is named 1 but has image 9. Its picker
    // path ends in 9.png, so paths are built from the image name, and the name cannot be used to
    // find a row.
    EXPECT_EQ(steths[8]->getName(), "1");
    EXPECT_EQ(steths[8]->getImageName(), "9");

    auto plasters = DataProvider::getPlasterData();
    // The plaster's image name already holds the word, so its path adds just the folder and the
    // extension: row 1 gives plaster1.png.
    EXPECT_EQ(plasters[2]->getName(), "plaster3");
    EXPECT_EQ(plasters[2]->getImageName(), "plaster3");
}

// The whole bone table, every field of every row.
TEST(ItemTables, TheBoneTableHoldsItsTenRowsWithEveryField) {
    // Holds what differs from bone to bone. The values that are the same in all ten rows are
    // written out in the loop.
    struct Row {
        const char* imageName;
        eng::Vec2 startPosition;
        eng::Vec2 placementOffset;
    } rows[] = {
        {"big_1", {115, 360}, {0, 0}},       {"big_2", {230, 480}, {0, 0}},
        {"lower_1", {380, 600}, {-135, -5}}, {"lower_2", {380, 400}, {-65, -20}},
        {"lower_3", {350, 500}, {10, -35}},  {"lower_4", {295, 300}, {90, -40}},
        {"upper_1", {395, 225}, {-50, 38}},  {"upper_2", {285, 100}, {7, 25}},
        {"upper_3", {280, 225}, {68, 13}},   {"upper_4", {355, 150}, {140, 5}},
    };
    auto bones = DataProvider::getBonesData();
    // Must come before the loop, which uses one index for both lists and would read past rows if
    // the table were longer.
    ASSERT_EQ(bones.size(), std::size(rows));
    for (size_t i = 0; i < bones.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i + 1);
        const Row& row = rows[i];
        auto* bone = as<Bone>(bones[i]);
        ASSERT_NE(bone, nullptr);
        // All ten bones carry this same name, so the image name is what tells them apart.
        EXPECT_EQ(bone->getName(), "big_1");
        EXPECT_EQ(bone->getKind(), "Bone");
        EXPECT_EQ(bone->getImageName(), row.imageName);
        EXPECT_EQ(bone->getFirstValue(), 10);
        EXPECT_EQ(bone->getSecondValue(), 10);
        EXPECT_EQ(bone->getStartPosition(), row.startPosition);
        EXPECT_EQ(bone->getPlacementOffset(), row.placementOffset);
        EXPECT_EQ(bone->getColour(), (eng::Color3B{0, 0, 0}));
        EXPECT_FALSE(bone->isPlaced());
        EXPECT_EQ(bone->getInGameImageName(),
                  std::string("4_Treatment/BoneScene/Bones/") + row.imageName + ".png");
        EXPECT_EQ(bone->getGridImageName(), "");

        // A station works on a copy: every field copied, not placed, and placing it leaves the
        // table row alone.
        bone->setPlaced(true);
        auto copy = bone->copy();
        // Cleared again so that the last check starts from an unplaced row. If copy and row shared
        // their state, placing the copy would turn the row's flag true.
        bone->setPlaced(false);
        EXPECT_FALSE(copy->isPlaced());
        EXPECT_EQ(copy->getName(), bone->getName());
        EXPECT_EQ(copy->getKind(), bone->getKind());
        EXPECT_EQ(copy->getImageName(), bone->getImageName());
        EXPECT_EQ(copy->getFirstValue(), bone->getFirstValue());
        EXPECT_EQ(copy->getSecondValue(), bone->getSecondValue());
        EXPECT_EQ(copy->getStartPosition(), bone->getStartPosition());
        EXPECT_EQ(copy->getPlacementOffset(), bone->getPlacementOffset());
        EXPECT_EQ(copy->getColour(), bone->getColour());
        copy->setPlaced(true);
        EXPECT_FALSE(bone->isPlaced());
    }
}

// The counts and pictures are checked first, then chosen walls by number. The two maze pointers
// are borrowed from the list, which has to stay alive to the end of the test.
TEST(MazeTable, HoldsBothMazesWithEveryWallAsFractionsOfThePicture) {
    auto mazes = DataProvider::getMazesData();
    ASSERT_EQ(mazes.size(), 2u);
    auto* maze1 = as<Maze>(mazes[0]);
    auto* maze2 = as<Maze>(mazes[1]);
    ASSERT_TRUE(maze1 && maze2);
    EXPECT_EQ(maze1->getEdges().size(), 52u);
    EXPECT_EQ(maze2->getEdges().size(), 97u);
    EXPECT_EQ(maze1->getInGameImageName(), "PillMaze/maze_1.png");
    EXPECT_EQ(maze2->getInGameImageName(), "PillMaze/maze_2.png");
    for (auto* maze : {maze1, maze2}) {
        EXPECT_EQ(maze->getKind(), "Maze");
        EXPECT_EQ(maze->getImageName(), maze->getName());
        EXPECT_EQ(maze->getGridImageName(), "");
    }

    // Fractions worked out by hand from the grid offsets (561 x 625 and 560 x 621 units): the
    // first and last wall of each maze, the outer walls that are not quite symmetric (-302 and
    // -300) and the half units of maze 2.
    struct Case {
        const Maze* maze;
        // Wall 52 of maze 1 is therefore index 51, its last; the lookup below subtracts the one.
        size_t wall;  // 1-based, in table order
        float startX, startY, endX, endY;
    } cases[] = {
        // (-269, 301) to (-244, 301) / (270, 301) to (270, -302) / (203, -301) to (-269, -301)
        {maze1, 1, -0.47950089f, 0.48159999f, -0.43493763f, 0.48159999f},
        {maze1, 40, 0.48128343f, 0.48159999f, 0.48128343f, -0.48320001f},
        {maze1, 52, 0.36185384f, -0.48159999f, -0.47950089f, -0.48159999f},
        // (-271, 301) to (-242.5, 301) / (-271, 301) to (-271, -300)
        {maze2, 1, -0.48392856f, 0.48470208f, -0.43303570f, 0.48470208f},
        {maze2, 2, -0.48392856f, 0.48470208f, -0.48392856f, -0.48309180f},
        // (-172.5, -231) to (-172.5, -266) / (-222, 90) to (-269, 90)
        {maze2, 92, -0.30803570f, -0.37198067f, -0.30803570f, -0.42834139f},
        {maze2, 97, -0.39642859f, 0.14492753f, -0.48035714f, 0.14492753f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "maze " << (c.maze == maze1 ? 1 : 2) << " wall " << c.wall);
        const Edge* edge = c.maze->getEdges().at(c.wall - 1).get();
        // The comparison allows 4 units in the last place, roughly 0.0000001 at this size, which
        // is why the fractions carry eight decimals. A wall off by half a grid unit differs by
        // about 0.0008 or more and is caught, and so is -302 in place of -301.
        EXPECT_FLOAT_EQ(edge->getStart().x, c.startX);
        EXPECT_FLOAT_EQ(edge->getStart().y, c.startY);
        EXPECT_FLOAT_EQ(edge->getEnd().x, c.endX);
        EXPECT_FLOAT_EQ(edge->getEnd().y, c.endY);
    }
}
