#pragma once
#include "turret/super_turret.h"
