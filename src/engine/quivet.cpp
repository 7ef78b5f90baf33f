#include "engine/quivet.h"
