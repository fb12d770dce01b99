#pragma once
// Counts every operator new of the program it is linked into (it replaces the global one), for
// checking that a hot path allocates nothing. Link it into a program of its own.
namespace fltest {

long AllocationCount();

}  // namespace fltest
