/*
 * Keeps one system clock, built on first use, for all callers.
 */
#include "slips/engine/Clock.h"

namespace zudu::slips {

const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

} // namespace zudu::slips
