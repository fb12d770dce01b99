#pragma once
// Counts every operator new of the program it is linked into (it replaces the global allocation
// functions, every form of them), for checking that a hot path allocates nothing. A program
// that links it counts everything it does, so it holds only the tests or benchmarks meant for
// it: add tests/support/AllocationCounter.cpp to the sources of a program of its own.
namespace fltest {

long AllocationCount();

}  // namespace fltest
