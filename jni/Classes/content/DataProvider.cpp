/*
 * Turns compiled-in rows and counters into lists of item objects. Bones come from a table here and
 * mazes from the wall tables, while bandages, plasters and stethoscopes are numbered 1 to 9 in a
 * loop. Each call creates new objects, so changing an item from one list does not affect a later
 * one.
 */
#include "content/DataProvider.h"

#include <span>
#include <string>

#include "content/Items.h"
#include "content/Maze.h"
#include "content/MazeWalls.h"

namespace dokkly {
namespace {

// Both integers of every built-in bandage, plaster, stethoscope and bone row.
constexpr int kItemValue = 10;
constexpr int kItemsPerTable = 9;

// Where a bone starts and how far from its target it rests; both are passed on to the item
// unscaled.
struct BoneRow {
    const char* imageName;
    eng::Vec2 startPosition;
    eng::Vec2 placementOffset;
};

// Rows 1 and 2 are the long bones, each resting on its own target; rows 3 to 10 share the small
// bone target and rest at their offsets from it (design points).
constexpr BoneRow kBones[] = {
    {"big_1", {115, 360}, {0, 0}},       {"big_2", {230, 480}, {0, 0}},
    {"lower_1", {380, 600}, {-135, -5}}, {"lower_2", {380, 400}, {-65, -20}},
    {"lower_3", {350, 500}, {10, -35}},  {"lower_4", {295, 300}, {90, -40}},
    {"upper_1", {395, 225}, {-50, 38}},  {"upper_2", {285, 100}, {7, 25}},
    {"upper_3", {280, 225}, {68, 13}},   {"upper_4", {355, 150}, {140, 5}},
};

// Divides each wall's grid coordinates by the grid size, so the edges no longer depend on it: an x
// of 5 on a grid 20 wide becomes 0.25. The name also serves as the image name.
eng::Ref<Maze> makeMaze(const char* name, std::span<const mazewalls::WallRow> rows, float gridWidth,
                        float gridHeight) {
    EdgeList edges;
    edges.reserve(rows.size());
    for (const auto& row : rows) {
        edges.push_back(Edge::create({row.startX / gridWidth, row.startY / gridHeight},
                                     {row.endX / gridWidth, row.endY / gridHeight}));
    }
    return Maze::create(name, "Maze", name, 0, 0, std::move(edges));
}

}  // namespace

ItemList DataProvider::getBonesData() {
    ItemList list;
    for (const auto& row : kBones) {
        // The image name and the two points tell the bones apart; each starts out not placed.
        list.push_back(Bone::create("big_1", "Bone", row.imageName, kItemValue, kItemValue,
                                    row.startPosition, row.placementOffset, {0, 0, 0}, false));
    }
    return list;
}

ItemList DataProvider::getBandageData() {
    ItemList list;
    for (int n = 1; n <= kItemsPerTable; ++n) {
        std::string digit = std::to_string(n);
        // For n = 3 the name is "bandage_3" but the image name is just "3"; plasters use
        // "plaster3" for both.
        list.push_back(Bandage::create("bandage_" + digit, "Bandage", digit, kItemValue, kItemValue,
                                       {255, 102, 0}));
    }
    return list;
}

ItemList DataProvider::getPlasterData() {
    ItemList list;
    for (int n = 1; n <= kItemsPerTable; ++n) {
        std::string name = "plaster" + std::to_string(n);
        list.push_back(Plaster::create(name, "Plaster", name, kItemValue, kItemValue, {0, 0}));
    }
    return list;
}

ItemList DataProvider::getStethData() {
    ItemList list;
    for (int n = 1; n <= kItemsPerTable; ++n) {
        // Only the image name carries the number here.
        list.push_back(Stethoscope::create("1", "Stethoscope", std::to_string(n), kItemValue,
                                           kItemValue, {0, 0}));
    }
    return list;
}

ItemList DataProvider::getMazesData() {
    using namespace mazewalls;
    return {makeMaze("maze_1", kMaze1, kMaze1GridWidth, kMaze1GridHeight),
            makeMaze("maze_2", kMaze2, kMaze2GridWidth, kMaze2GridHeight)};
}

}  // namespace dokkly
