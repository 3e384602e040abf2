// The engine object and its main loop.
