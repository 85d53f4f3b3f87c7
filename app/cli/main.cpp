#include <cstdio>

int main() {
    std::puts("quorvel-cli: no commands yet");
    return 0;
}
