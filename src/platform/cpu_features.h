// What the processor offers beyond the base instruction set, for the few loops that have a
// vectorised variant. KIV_X86_SSSE3 is defined where those variants can be built; whether
// the processor running the program has the instructions is asked once, at run time.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define KIV_X86_SSSE3 1

namespace kiv {

inline bool CpuHasSsse3() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}

inline bool CpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

}  // namespace kiv
#endif
