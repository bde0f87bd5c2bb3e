#include "app/CommandLine.h"

#include <cstdio>

int main(int argc, char** argv)
{
    App::ParseResult parsed = App::ParseCommandLine(argc, argv);
    if (!parsed.run)
    {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    std::printf("longshot %s: the game is not playable yet (headless=%d autoplay=%d)\n", App::Version(),
                parsed.options.headless, parsed.options.autoplay);
    return 0;
}
