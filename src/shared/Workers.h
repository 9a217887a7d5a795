#pragma once
// A few threads that wait for work a pass over a whole board can share out:
// comparing thousands of objects with what an undo snapshot holds of them
// takes long enough for a user to feel, and splits into parts that touch
// nothing in common.
#include <cstddef>
#include <functional>

// How many parts a pass may be split into: the threads kept for passes and
// the one asking (1 when there is nothing to share with).
std::size_t WorkerParts();

// Calls Work(Part) for every Part below Parts, this thread doing its share,
// and returns once every call has returned. The calls run at the same time,
// so no two may write to the same memory. When the workers are busy with
// another pass (a second thread asking), or there are more than 64 parts,
// every part runs on this thread. A part that throws makes the call throw
// that exception (the first, if several do) once every part has returned.
void RunInParts(std::size_t Parts, const std::function<void(std::size_t)>& Work);
