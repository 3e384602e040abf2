// Visibility of the platform layer's own functions: the one library every module shares.
#pragma once

#define PLATFORM_API __attribute__((visibility("default")))
