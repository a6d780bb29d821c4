// DataProvider: builds the built-in item tables. Each call makes a new list, in table order
// (which is also the order of the picker cells).
#pragma once

#include "content/BaseItem.h"

namespace dokkly {

class DataProvider {
public:
    static ItemList getBonesData();     // the 10 bones
    static ItemList getPlasterData();   // the 9 plasters
    static ItemList getBandageData();   // the 9 bandages
    static ItemList getStethData();     // the 9 stethoscopes
    static ItemList getMazesData();     // maze 1, then maze 2
};

}  // namespace dokkly
