#include "engine/platform/StopRequest.h"

#include <SDL2/SDL.h>
#include <csignal>

namespace Engine
{
namespace
{
volatile std::sig_atomic_t requested = 0;

extern "C" void NoteStop(int signal)
{
    requested = signal;
}
} // namespace

void StopRequest::Install()
{
    // SDL would turn these into a quit event that only a window loop reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = NoteStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopRequest::Requested()
{
    return requested != 0;
}

int StopRequest::Signal()
{
    return requested;
}

int StopRequest::ExitCode()
{
    return 128 + requested;
}

void StopRequest::Clear()
{
    requested = 0;
}
} // namespace Engine
