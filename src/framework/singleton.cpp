#include "framework/singleton.h"
