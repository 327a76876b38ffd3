#include "platform/linux/QtTimers.h"

#include <QThreadPool>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace pulcro::testing {
namespace {

// Background work runs in the order it was queued, all of it on one thread that is neither the
// caller's nor one of Qt's global pool, and the pool is never started for it.
TEST(QtTimers, backgroundWorkRunsInOrderOnOneWorkerOfItsOwn) {
    const int poolThreadsBefore = QThreadPool::globalInstance()->activeThreadCount();
    std::mutex mutex;
    std::vector<int> order;
    std::set<std::thread::id> threads;
    std::atomic<int> done{0};
    {
        QtTimers timers;
        for (int i = 0; i < 50; ++i) {
            timers.runInBackground([&, i] {
                {
                    std::lock_guard lock(mutex);
                    order.push_back(i);
                    threads.insert(std::this_thread::get_id());
                }
                done.fetch_add(1);
                done.notify_all();
            });
        }
        for (int n = done.load(); n < 50; n = done.load())
            done.wait(n);
    }
    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i)
        expected[i] = i;
    EXPECT_EQ(order, expected);
    ASSERT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), poolThreadsBefore);
}

} // namespace
} // namespace pulcro::testing
