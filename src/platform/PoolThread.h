#pragma once
// Painting large pictures on the threads of Qt's own pool.
#include <functional>

// Runs Work on a thread of Qt's global pool and waits for it. The raster
// engine splits every fill of more than about a hundred spans among that
// pool's threads and waits for them, unless it runs on one of them itself:
// a picture of thousands of primitives is painted there one fill after the
// other, where on any other thread each large fill costs thread hand-offs
// that outweigh its pixels. Work must touch no widget (it paints pictures)
// and this thread waits, so what Work reads stays as it is. With no pool
// thread to be had, Work runs here. What Work throws is thrown here.
void RunOnPoolThread(const std::function<void()>& Work);

// Runs Work(0) to Work(Count - 1) on threads of the same pool, as many at
// once as it has threads to spare, and waits for them all: what each call
// writes must be its own. Called on a pool thread, or with none to spare,
// the calls run here one after the other. The first exception thrown is
// thrown here once every call has ended.
void RunOnPoolThreads(int Count, const std::function<void(int)>& Work);
