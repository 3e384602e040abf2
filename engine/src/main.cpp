// The program entry: the engine's outer shell does everything.
#include "win_main.h"

int main() { return WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL); }
