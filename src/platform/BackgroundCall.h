#pragma once

#include <functional>

namespace platform {

// Runs `work` on a thread of its own and waits for it to end, calling `waiting` on the calling
// thread about every 10 ms meanwhile, so that a long blocking call (a query that a server takes
// long to answer) leaves the window responsive. `work` must touch no widget; it may call Java (the
// thread is attached to the VM while it runs). An exception thrown by `work` is thrown again here.
void runInBackground(const std::function<void()>& work, const std::function<void()>& waiting);

} // namespace platform
