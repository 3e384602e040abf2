// A tiny module for the module-loading tests: it tells which of its builds was loaded.
extern "C" __attribute__((visibility("default"))) int ProbeId() { return PROBE_ID; }
