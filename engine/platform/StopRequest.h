#pragma once

namespace Engine
{
// SIGTERM and SIGINT ask the program to end. The handler only notes the
// request; every run loop checks Requested() once a frame and ends the run
// the normal way, so what the game saved is committed and the files are
// closed. Installed before SDL starts, so SDL keeps out of these signals.
class StopRequest
{
public:
    static void Install();
    static bool Requested();
    // The signal that asked, or 0.
    static int Signal();
    // The exit code for a run that ended on the signal (128 + its number).
    static int ExitCode();
    static void Clear();
};
} // namespace Engine
