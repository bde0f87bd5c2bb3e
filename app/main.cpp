#include <cstdio>

int main()
{
    std::puts("longshot 0.1.0: the game is not playable yet");
    return 0;
}
