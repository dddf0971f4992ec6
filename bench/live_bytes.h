// What the benchmarks' own allocation functions count: the bytes held from malloc at this moment.
#pragma once

#include <cstdint>

/// By all threads, the in-process server's included.
int64_t LiveBytes();
