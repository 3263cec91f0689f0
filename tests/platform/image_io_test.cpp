#include "platform/image_io.h"
#include <gtest/gtest.h>
