// Every action, composite and ease in one include, for game code.
#pragma once

#include "engine/action/Action.h"
#include "engine/action/ActionManager.h"
#include "engine/action/Composites.h"
#include "engine/action/EaseActions.h"
#include "engine/action/Easing.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/SpriteActions.h"
