/*
 * Counts the calling thread's user-space instructions through a perf_event_open descriptor: the
 * constructor starts the count, Count reads the running total, and a failed open leaves _fd
 * negative, which Count and the destructor check.
 */
#include "bench/support/InstructionCounter.h"

#include <cstring>
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Bench
{
InstructionCounter::InstructionCounter()
{
    perf_event_attr attributes;
    std::memset(&attributes, 0, sizeof attributes);
    attributes.type = PERF_TYPE_HARDWARE;
    attributes.size = sizeof attributes;
    attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
    attributes.disabled = 1;
    attributes.exclude_kernel = 1;
    attributes.exclude_hv = 1;
    // Pid 0 with cpu -1 follows the calling thread on whichever CPU it runs.
    _fd = static_cast<int>(::syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
    if (_fd < 0)
        return;
    ::ioctl(_fd, PERF_EVENT_IOC_RESET, 0);
    ::ioctl(_fd, PERF_EVENT_IOC_ENABLE, 0);
}

InstructionCounter::~InstructionCounter()
{
    if (_fd >= 0)
        ::close(_fd);
}

std::uint64_t InstructionCounter::Count() const
{
    std::uint64_t count = 0;
    if (_fd < 0 || ::read(_fd, &count, sizeof count) != sizeof count)
        return 0;
    return count;
}
} // namespace Bench
