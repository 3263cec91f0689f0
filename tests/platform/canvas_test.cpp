#include "platform/canvas.h"
#include <gtest/gtest.h>
