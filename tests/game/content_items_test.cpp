// The built-in item tables and their image rules.
#include <gtest/gtest.h>

#include "content/DataProvider.h"
#include "content/Items.h"
#include "content/Maze.h"

using namespace dokkly;

namespace {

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
        ASSERT_EQ(c.list.size(), c.count);
        for (auto& item : c.list) {
            EXPECT_EQ(item->getKind(), c.kind);
            EXPECT_EQ(item->getFirstValue(), 10);
            EXPECT_EQ(item->getSecondValue(), 10);
        }
        EXPECT_EQ(c.list.front()->getInGameImageName(), c.firstInGame);
        EXPECT_EQ(c.list.back()->getGridImageName(), c.lastGrid);
    }
}

TEST(ItemTables, NamesFollowTheirRows) {
    auto bandages = DataProvider::getBandageData();
    EXPECT_EQ(bandages[4]->getName(), "bandage_5");
    EXPECT_EQ(bandages[4]->getImageName(), "5");
    EXPECT_EQ(as<Bandage>(bandages[4])->getColour(), (eng::Color3B{255, 102, 0}));
    // A bandage's picker picture is its station picture.
    EXPECT_EQ(bandages[4]->getGridImageName(), bandages[4]->getInGameImageName());

    auto steths = DataProvider::getStethData();
    EXPECT_EQ(steths[8]->getName(), "1");
    EXPECT_EQ(steths[8]->getImageName(), "9");

    auto plasters = DataProvider::getPlasterData();
    EXPECT_EQ(plasters[2]->getName(), "plaster3");
    EXPECT_EQ(plasters[2]->getImageName(), "plaster3");
}

TEST(ItemTables, BonesCarryTheirTrayPositionsAndOffsets) {
    auto bones = DataProvider::getBonesData();
    const char* images[] = {"big_1",   "big_2",   "lower_1", "lower_2", "lower_3",
                            "lower_4", "upper_1", "upper_2", "upper_3", "upper_4"};
    for (size_t i = 0; i < bones.size(); ++i) {
        EXPECT_EQ(bones[i]->getImageName(), images[i]);
        EXPECT_EQ(bones[i]->getName(), "big_1");
        EXPECT_FALSE(as<Bone>(bones[i])->isPlaced());
    }
    EXPECT_EQ(as<Bone>(bones[0])->getPlacementOffset(), (eng::Vec2{0, 0}));
    EXPECT_EQ(as<Bone>(bones[2])->getStartPosition(), (eng::Vec2{380, 600}));
    EXPECT_EQ(as<Bone>(bones[2])->getPlacementOffset(), (eng::Vec2{-135, -5}));
    EXPECT_EQ(as<Bone>(bones[9])->getPlacementOffset(), (eng::Vec2{140, 5}));

    // A station works on a copy: placing it leaves the table row alone.
    auto copy = as<Bone>(bones[3])->copy();
    copy->setPlaced(true);
    EXPECT_FALSE(as<Bone>(bones[3])->isPlaced());
    EXPECT_EQ(copy->getStartPosition(), as<Bone>(bones[3])->getStartPosition());
}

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
    EXPECT_EQ(maze1->getGridImageName(), "");

    // First wall of maze 1: (-269, 301) to (-244, 301) on the 561 x 625 grid.
    EXPECT_FLOAT_EQ(maze1->getEdges()[0]->getStart().x, -0.4795009f);
    EXPECT_FLOAT_EQ(maze1->getEdges()[0]->getStart().y, 0.4816f);
    EXPECT_FLOAT_EQ(maze1->getEdges()[0]->getEnd().x, -0.43493763f);
    // The outer walls are not quite symmetric, and half units survive.
    EXPECT_FLOAT_EQ(maze1->getEdges()[39]->getEnd().y, -302.0f / 625);
    EXPECT_FLOAT_EQ(maze2->getEdges()[1]->getEnd().y, -300.0f / 621);
    EXPECT_FLOAT_EQ(maze2->getEdges()[0]->getEnd().x, -0.43303570f);
    EXPECT_FLOAT_EQ(maze2->getEdges()[96]->getEnd().x, -269.0f / 560);
}
