// Placeholder while the window tests are written.
#include <gtest/gtest.h>
