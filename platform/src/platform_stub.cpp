// Placeholder until the layer's parts land.
#include "platform_internal.h"
