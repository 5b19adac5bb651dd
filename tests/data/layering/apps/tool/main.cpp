#include "tests/runner/fake.h"
