/*
 * Parses the command line, then either prints the parser's message and exits with its code or runs
 * the program.
 */
#include "app/CommandLine.h"
#include "app/Program.h"

#include <cstdio>

int main(int argc, char** argv)
{
    App::ParseResult parsed = App::ParseCommandLine(argc, argv);
    if (!parsed.run)
    {
        std::fputs(parsed.message.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    App::Program program(std::move(parsed.options));
    return program.Run();
}
