#include "tests/support/FailAtEveryWrite.h"

#include <gtest/gtest.h>

namespace Testing
{
int FailAtEveryWrite(const std::function<bool(int n)>& attempt)
{
    // Far more writes than any sequence of the game makes: a loop that never
    // ends is a broken test, not a long one.
    constexpr int Limit = 200;
    for (int n = 1; n <= Limit; ++n)
    {
        SCOPED_TRACE(::testing::Message() << "fail point at write " << n);
        if (!attempt(n))
            return n - 1;
    }
    ADD_FAILURE() << "the sequence still writes after " << Limit << " writes";
    return Limit;
}
} // namespace Testing
