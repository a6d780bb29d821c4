// Maze: a built-in maze of the pill-maze station: its picture ("PillMaze/<imageName>.png") and
// its walls, which the station turns into physical walls. The maze keeps its edge list.
#pragma once

#include <vector>

#include "content/BaseItem.h"
#include "content/Edge.h"

namespace dokkly {

using EdgeList = std::vector<eng::Ref<Edge>>;

class Maze : public BaseItem {
public:
    static eng::Ref<Maze> create(std::string name, std::string kind, std::string imageName,
                                 int first, int second, EdgeList edges) {
        return eng::makeObject<Maze>(std::move(name), std::move(kind), std::move(imageName), first,
                                     second, std::move(edges));
    }
    bool init(std::string name, std::string kind, std::string imageName, int first, int second,
              EdgeList edges) {
        edges_ = std::move(edges);
        return BaseItem::init(std::move(name), std::move(kind), std::move(imageName), first, second);
    }

    std::string getInGameImageName() const override { return expandRule("PillMaze/%s.png"); }
    const EdgeList& getEdges() const { return edges_; }

private:
    EdgeList edges_;
};

}  // namespace dokkly
