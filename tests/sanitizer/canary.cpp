// Built only in the sanitizer configuration. Each fault is one the sanitizers must report; the
// tests pass when the report names it, which proves the run is instrumented.

#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Keeps the optimiser from proving the faults away.
template <typename T> T opaque(T value)
{
    volatile T copy = value;
    return copy;
}

int useAfterFree()
{
    auto* values = new int[4] { 1, 2, 3, 4 };
    int* volatile alias = values;
    delete[] values;
    return alias[opaque(2)];
}

int signedOverflow()
{
    int value = opaque(std::numeric_limits<int>::max());
    return value + opaque(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "use-after-free") == 0)
        return useAfterFree() == 3 ? 0 : 1;
    if (argc == 2 && std::strcmp(argv[1], "signed-overflow") == 0)
        return signedOverflow() < 0 ? 0 : 1;
    std::fprintf(stderr, "usage: sanitizer_canary use-after-free|signed-overflow\n");
    return 2;
}
