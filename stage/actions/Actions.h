#pragma once
// Every action, for game code.
#include "stage/actions/Action.h"
#include "stage/actions/ActionEase.h"
#include "stage/actions/ActionInstant.h"
#include "stage/actions/ActionInterval.h"
#include "stage/actions/ActionManager.h"
