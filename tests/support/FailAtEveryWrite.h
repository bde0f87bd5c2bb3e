#pragma once

#include <functional>

namespace Testing
{
// Runs `attempt(n)` for n = 1, 2, ... until an attempt reports that its fail
// point never went off (the sequence made fewer than n writes). Each attempt
// sets up a fresh store, arms its fail point at write n, plays the sequence,
// checks what a restart would read and returns whether the fail point went
// off. Returns how many writes the sequence made.
int FailAtEveryWrite(const std::function<bool(int n)>& attempt);
} // namespace Testing
