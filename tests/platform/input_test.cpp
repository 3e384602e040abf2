// Placeholder while the input tests are written.
#include <gtest/gtest.h>
