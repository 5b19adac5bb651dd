#include "tests/common/temp_folder.h"
