// Feeds arbitrary bytes to the command-line parser as arguments separated by
// zero bytes. Every line must either run, or stop with a message: help and
// version with exit 0, a bad line with exit 2 and one line of text on stderr.
#include "app/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments;
    if (size > 0)
        arguments.emplace_back();
    for (std::size_t i = 0; i < size; ++i)
    {
        if (data[i] == 0)
            arguments.emplace_back();
        else
            arguments.back().push_back(static_cast<char>(data[i]));
    }
    const App::ParseResult result = App::ParseCommandLine(arguments);
    if (result.run && (result.exitCode != 0 || !result.message.empty()))
        __builtin_trap();
    if (!result.run && result.exitCode != 0 && result.exitCode != 2)
        __builtin_trap();
    if (!result.run && result.exitCode == 2 && result.message.find('\n') != result.message.size() - 1)
        __builtin_trap();
    if (result.run &&
        (result.options.levels < 0 || result.options.frames < 0 || result.options.screenshotAt < 0))
        __builtin_trap();
    return 0;
}
