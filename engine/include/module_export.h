// The one way a module exports an entry point: plain C name, visible, nothing else is.
#pragma once

#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))
