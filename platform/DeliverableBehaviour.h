#pragma once

/*  The two deliverables run the same code but keep two behaviours of the
    platforms they were first shipped on. Each build target selects its set
    with ZENTROV_32BIT_DELIVERABLE (see targets/CMakeLists.txt):

    - what a not-a-number input sample becomes: the lower bound of its channel
      (64-bit) or the upper bound +20 (32-bit);
    - the precision of the products 100 * x and 15 * x inside value texts:
      single (64-bit) or double (32-bit).
*/

#ifndef ZENTROV_32BIT_DELIVERABLE
 #define ZENTROV_32BIT_DELIVERABLE 0
#endif

namespace zentrov
{
    enum class Deliverable
    {
        vst3x64,
        vst2x86
    };

    constexpr Deliverable currentDeliverable = ZENTROV_32BIT_DELIVERABLE ? Deliverable::vst2x86
                                                                         : Deliverable::vst3x64;
}
