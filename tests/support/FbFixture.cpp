#include "FbFixture.h"
