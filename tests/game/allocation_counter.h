// Counts every heap allocation of the program that links allocation_counter.cpp.
#pragma once

// The number of operator new calls so far.
long AllocationCount();
