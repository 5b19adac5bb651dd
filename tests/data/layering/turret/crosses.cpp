#include "turret/own.h"

#include "localization/language.h"
#include "platform/core/world.h"
#include "platform/json/detail/reader.h"
#include "platform/physics/box2d/box2d_world.h"
